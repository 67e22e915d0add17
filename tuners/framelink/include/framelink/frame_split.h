// Finding the receiver's frames (FF 55, L, L payload bytes, checksum = (L + payload) mod 256) in
// received bytes, resynchronising the way the dock's parser does: a frame start whose length runs past
// the bytes held, or whose checksum is wrong, is taken for garbage as soon as a whole, good frame begins
// inside the span it claims. A false start with a large length therefore never hides the good frames
// that follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vemo::framelink {

// The checksum of a record [L, d1..dL].
inline std::uint8_t RecordSum(const std::uint8_t* record) {
  unsigned sum = record[0];
  for (unsigned i = 1; i <= record[0]; ++i) sum += record[i];
  return static_cast<std::uint8_t>(sum);
}

// The start of the first whole frame with a good checksum at or after `from` and before `before`;
// `size` when there is none.
inline std::size_t NextWholeFrame(const std::uint8_t* data, std::size_t size, std::size_t from, std::size_t before) {
  for (std::size_t at = from; at < before && at + 4 <= size; ++at) {
    if (data[at] != 0xFF || data[at + 1] != 0x55 || data[at + 2] == 0) continue;
    const std::size_t length = data[at + 2];
    if (at + length + 4 <= size && RecordSum(data + at + 2) == data[at + length + 3]) return at;
  }
  return size;
}

// Walks `size` bytes. For each good frame `onFrame(record, start)` is called, with the record [L, d1..dL];
// for a whole frame with a wrong checksum and no good frame inside it, `onBad(record, start)`. Each
// returns whether to go on; after a bad frame the search goes on at its next byte. A length of 0 starts no
// frame. Returns how many bytes were used: up to the end of the frame where a callback stopped, else up to
// the tail (an incomplete frame, or a lone FF at the end) that is to be kept for the next read.
template <typename OnFrame, typename OnBad>
std::size_t SplitFrames(const std::uint8_t* data, std::size_t size, OnFrame&& onFrame, OnBad&& onBad) {
  std::size_t at = 0;
  while (at < size) {
    const void* hit = std::memchr(data + at, 0xFF, size - at);
    if (!hit) return size;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
    if (at + 1 >= size) return at;  // a lone FF may start a frame
    if (data[at + 1] != 0x55) {
      ++at;
      continue;
    }
    if (at + 3 > size) return at;
    const std::size_t length = data[at + 2];
    if (length == 0) {
      ++at;
      continue;
    }
    const std::size_t end = at + length + 4;
    const std::uint8_t* record = data + at + 2;
    const bool whole = end <= size;
    if (!whole || RecordSum(record) != record[length + 1]) {
      const std::size_t later = NextWholeFrame(data, size, at + 1, whole ? end : size);
      if (later != size) {
        at = later;  // this start was garbage
        continue;
      }
      if (!whole) return at;
      if (!onBad(record, at)) return end;
      ++at;
      continue;
    }
    if (!onFrame(record, at)) return end;
    at = end;
  }
  return at;
}

}  // namespace vemo::framelink
