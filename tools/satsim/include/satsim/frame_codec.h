// Frames as the satellite receiver and the interface box put them on the line: FF 55, L, L payload
// bytes, checksum = (L + payload) mod 256. The collector is the simulator's strict reader: it checks
// every frame's checksum and keeps the bytes that lie outside frames apart, so tests see what went wrong.
#pragma once

#include "satsim/pty_transport.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace vemo::satsim {

// FF 55, then the payload [L, data...] and the checksum. The payload's first byte is taken as L.
Bytes EncodeFrame(std::span<const std::uint8_t> payload);
// The same from a code and its data: L = 1 + data size.
Bytes MakeFrame(std::uint8_t code, std::span<const std::uint8_t> data);

struct ReceivedFrame {
  std::chrono::steady_clock::time_point at;
  Bytes payload;  // [L, code, ...]
  Bytes wire;     // the frame as it arrived
  bool checksumOk = true;
  std::uint8_t Code() const { return payload.size() > 1 ? payload[1] : 0; }
};

class FrameCollector {
 public:
  // Adds bytes from the line; returns the frames they complete.
  std::vector<ReceivedFrame> Feed(std::span<const std::uint8_t> bytes);
  // Bytes that were not part of any frame, so far.
  std::size_t StrayBytes() const { return stray_; }

 private:
  Bytes held_;
  std::size_t stray_ = 0;
};

}  // namespace vemo::satsim
