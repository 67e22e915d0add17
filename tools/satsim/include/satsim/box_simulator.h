// The satellite receiver's interface box with a player docked in it, alone on a pseudo-terminal: the
// box model's answers, a status frame on its own every status period, faults on demand and a record of
// every frame received.
#pragma once

#include "satsim/box_model.h"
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
  void Send(const Bytes& payload);
  void Ticker();

  PtyTransport transport_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  BoxModel model_;
  bool silent_ = false;
  int statusBefore_ = 0;
  std::chrono::milliseconds period_{1000};
  FrameCollector collector_;
  std::vector<ReceivedFrame> received_;
  bool stopping_ = false;
  std::thread ticker_;
};

}  // namespace vemo::satsim
