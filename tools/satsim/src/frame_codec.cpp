/*
 * Builds and splits frames of the form FF 55, length, code, data, checksum. The length counts the
 * code and data, and the checksum is the low byte of the sum from the length on. For example, code
 * 1E with data 01 becomes FF 55 02 1E 01 21.
 */
#include "satsim/frame_codec.h"

namespace vemo::satsim {

Bytes EncodeFrame(std::span<const std::uint8_t> payload) {
  Bytes wire{0xFF, 0x55};
  unsigned sum = 0;
  for (std::uint8_t b : payload) {
    wire.push_back(b);
    sum += b;
  }
  wire.push_back(static_cast<std::uint8_t>(sum));
  return wire;
}

Bytes MakeFrame(std::uint8_t code, std::span<const std::uint8_t> data) {
  Bytes payload;
  payload.reserve(data.size() + 2);
  payload.push_back(static_cast<std::uint8_t>(data.size() + 1));
  payload.push_back(code);
  payload.insert(payload.end(), data.begin(), data.end());
  return EncodeFrame(payload);
}

std::vector<ReceivedFrame> FrameCollector::Feed(std::span<const std::uint8_t> bytes) {
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  std::vector<ReceivedFrame> frames;
  std::size_t i = 0;
  while (i < held_.size()) {
    // A lone FF at the end of the buffer is not counted as stray, since its 55 may come with the
    // next call.
    if (held_[i] != 0xFF || (i + 1 < held_.size() && held_[i + 1] != 0x55)) {
      ++i;
      ++stray_;
      continue;
    }
    if (i + 3 > held_.size()) break;
    const std::size_t length = held_[i + 2];
    // The length leaves out the two start bytes, itself and the checksum, hence the 4.
    if (i + length + 4 > held_.size()) break;
    ReceivedFrame frame;
    frame.at = std::chrono::steady_clock::now();
    frame.wire.assign(held_.begin() + i, held_.begin() + i + length + 4);
    frame.payload.assign(held_.begin() + i + 2, held_.begin() + i + length + 3);
    unsigned sum = 0;
    for (std::uint8_t b : frame.payload) sum += b;
    frame.checksumOk = static_cast<std::uint8_t>(sum) == held_[i + length + 3];
    frames.push_back(std::move(frame));
    i += length + 4;
  }
  // An unfinished frame stays in held_ and is completed by later calls.
  held_.erase(held_.begin(), held_.begin() + i);
  return frames;
}

}  // namespace vemo::satsim
