// The satellite receiver's interface box with a player docked in it, on a pseudo-terminal: it answers
// the box requests (status 0x00, play 0x01, pause 0x02, next 0x04, previous 0x05, select 0x08, play the
// selection 0x09, names 0x0A and 0x0C, texts 0x0D..0x0F, shuffle and repeat 0x10..0x13, category
// 0x80 + c), sends a status frame after every status request and on its own every status period, and
// records every frame it received.
//
// Replies (payload [L, type, ...], plain-sum checksum): status type 0 with L = 16; record names type 1
// (0x0A) and 3 (0x0C) with four unread bytes before the UTF-8 name; title, artist and album types 4, 5
// and 6 with six unread bytes before the text.
#pragma once

#include "satsim/frame_codec.h"
#include "satsim/pty_transport.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vemo::satsim {

struct BoxTrack {
  std::string title, artist, album;
  int lengthSeconds = 0;
};
struct BoxRecord {
  std::string name;
  std::vector<BoxTrack> tracks;
};
// Categories 1..4; index 0 stays empty.
using BoxCatalogue = std::array<std::vector<BoxRecord>, 5>;
BoxCatalogue DefaultBoxCatalogue();

struct BoxStatus {
  bool present = true;
  bool playing = false;
  bool paused = false;
  bool shuffle = false;
  bool repeat = false;
  int category = 0;  // chosen by 0x80 + c
  int playingCategory = 0;
  int playingRecord = -1;
  int index = 0;
  int elapsedSeconds = 0;
  std::uint16_t marker = 0;  // moves on with every change of track or record
};

class BoxSimulator {
 public:
  explicit BoxSimulator(BoxCatalogue catalogue = DefaultBoxCatalogue());
  ~BoxSimulator();
  BoxSimulator(const BoxSimulator&) = delete;
  BoxSimulator& operator=(const BoxSimulator&) = delete;

  bool IsReady() const { return transport_.IsReady(); }
  const std::string& DevicePath() const { return transport_.DevicePath(); }

  // Whether a player sits in the box (the status frame's present byte).
  void SetPresent(bool present);
  // Idle (nothing playing) or playing/paused a record at a track.
  void SetIdle();
  void SetPlaying(int category, int record, int index, bool paused, int elapsedSeconds = 0);
  void SetSilent(bool silent);
  // Status frames on the box's own; zero: only after status requests.
  void SetStatusPeriod(std::chrono::milliseconds period);
  // The next `count` text and name requests get a status frame first, then the reply.
  void StatusBeforeReplies(int count);
  BoxStatus Status() const;
  void SendStatus();
  void SendRaw(const Bytes& bytes);
  // The status frame the box would send now, as its payload [16, 0, ...].
  Bytes StatusPayload() const;

  std::vector<ReceivedFrame> Received() const;
  std::size_t CountCode(std::uint8_t code) const;
  bool WaitForCode(std::uint8_t code, std::size_t count, std::chrono::milliseconds timeout) const;
  void ClearReceived();
  void HangUp() { transport_.HangUp(); }

 private:
  void OnBytes(std::span<const std::uint8_t> bytes);
  void Handle(const ReceivedFrame& frame);
  Bytes StatusLocked() const;
  const std::vector<BoxTrack>* TracksLocked() const;
  void Send(const Bytes& payload);
  void Ticker();

  PtyTransport transport_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  BoxCatalogue catalogue_;
  BoxStatus status_;
  int selected_ = 0;
  bool silent_ = false;
  int statusBefore_ = 0;
  std::chrono::milliseconds period_{1000};
  FrameCollector collector_;
  std::vector<ReceivedFrame> received_;
  bool stopping_ = false;
  std::thread ticker_;
};

}  // namespace vemo::satsim
