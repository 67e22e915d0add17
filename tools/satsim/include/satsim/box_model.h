// The interface box with a player docked in it, as the simulators model it: the answers to the box
// requests (status 0x00, play 0x01, pause 0x02, next 0x04, previous 0x05, select 0x08, play the
// selection 0x09, names 0x0A and 0x0C, texts 0x0D..0x0F, shuffle and repeat 0x10..0x13, category
// 0x80 + c) and the status frame. Pure logic: no line, no thread (the owner ticks the seconds).
//
// Replies (payload [L, type, ...], plain-sum checksum): status type 0 with L = 16; record names type 1
// (0x0A) and 3 (0x0C) with four unread bytes before the UTF-8 name; title, artist and album types 4, 5
// and 6 with six unread bytes before the text.
#pragma once

#include "satsim/pty_transport.h"

#include <array>
#include <cstdint>
#include <string>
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

// True for the codes the box answers or acts on.
bool IsBoxCode(std::uint8_t code);

class BoxModel {
 public:
  explicit BoxModel(BoxCatalogue catalogue = DefaultBoxCatalogue()) : catalogue_(std::move(catalogue)) {}

  // The replies to one request payload [L, code, ...], in order (none for commands).
  std::vector<Bytes> Answer(const Bytes& payload);
  // The status frame's payload [16, 0, ...].
  Bytes StatusPayload() const;
  // One second of playing time.
  void Tick();

  BoxStatus& Status() { return status_; }
  const BoxStatus& Status() const { return status_; }
  void SetIdle();
  void SetPlaying(int category, int record, int index, bool paused, int elapsedSeconds);

 private:
  const std::vector<BoxTrack>* Tracks() const;

  BoxCatalogue catalogue_;
  BoxStatus status_;
  int selected_ = 0;
};

}  // namespace vemo::satsim
