// The accessory protocol's frames: FF 55, a length byte L, L payload bytes and a checksum that makes
// L, the payload and the checksum sum to 0 mod 256. A record is the length byte and its payload, as
// the link keeps requests and replies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace vemo::dockel {

using FrameRecord = std::array<std::uint8_t, 256>;  // [0] = L, then L payload bytes

constexpr std::uint16_t kCmdAck = 0x0001;
constexpr std::uint16_t kCmdNotify = 0x0027;
constexpr std::uint8_t kNotifyTrackChanged = 1;

// The checksum over a record (its length byte and payload).
std::uint8_t RecordChecksum(const std::uint8_t* record);

// FF 55, the record and its checksum into `out` (at least L + 4 bytes); the frame's size.
std::size_t EncodeFrame(const std::uint8_t* record, std::uint8_t* out);

// Builds a group-4 request record: command and parameter bytes.
FrameRecord Group4Request(std::uint16_t command, std::initializer_list<std::uint8_t> params = {});
FrameRecord Group4Request32(std::uint16_t command, std::uint32_t value);
FrameRecord Group4Request(std::uint16_t command, std::uint8_t first, std::uint32_t second);
FrameRecord Group4Request(std::uint16_t command, std::uint8_t first, std::uint32_t second, std::uint32_t third);
FrameRecord ModeRequest(std::uint8_t mode);  // group 0, command 0x01

// A reply record's group-4 command, or -1 when it is not a group-4 record with a command.
int ReplyCommand(const std::uint8_t* record);
// A failure acknowledgement: command 0x0001 with a non-zero first parameter.
bool IsFailureAck(const std::uint8_t* record);
// A well-formed notification: command 0x0027 with a kind byte and a 32-bit value.
bool IsNotification(const std::uint8_t* record);
// The 32-bit big-endian parameter at parameter offset `at` (record byte 4 + at); false when short.
bool ReadParam32(const std::uint8_t* record, int at, std::uint32_t& value);
// The UTF-8 text of a record from byte `from` to its end (cut at a zero byte), decoded; empty when
// the record is shorter.
std::wstring ReadText(const std::uint8_t* record, int from);

// The index the previous and next buttons move to in a play list of `count` tracks (unsigned, as the
// dock counts: 0xFFFFFFFF is "none").
constexpr std::uint32_t PrevIndex(std::uint32_t index, std::uint32_t count) {
  return index != 0 ? index - 1 : (count != 0 ? count - 1 : 0xFFFFFFFF);
}
constexpr std::uint32_t NextIndex(std::uint32_t index, std::uint32_t count) {
  return count != 0 && index >= count - 1 ? 0 : index + 1;
}

// Finds whole frames in a stream of bytes. Bytes before a frame start (FF 55) are skipped. For each
// frame `onFrame(record, startOffset)` is called, and `onBad(record, startOffset)` for one whose
// checksum does not match; each returns whether to go on. After a bad frame that goes on, the search
// resumes at its next byte (it was not a frame after all). Returns how many bytes were used: up to the
// end of the frame where a callback stopped, else up to the tail (an incomplete frame, or a lone FF at
// the end) that is to be kept for the next read. A start whose frame is not yet whole is skipped
// as garbage when a whole, good frame begins after it.
template <typename OnFrame, typename OnBad>
std::size_t SplitFrames(const std::uint8_t* data, std::size_t size, OnFrame&& onFrame, OnBad&& onBad);

// ---- implementation of the template ----

// The start of the first whole frame with a good checksum at or after `from`; `size` when none.
std::size_t NextWholeFrame(const std::uint8_t* data, std::size_t size, std::size_t from);

template <typename OnFrame, typename OnBad>
std::size_t SplitFrames(const std::uint8_t* data, std::size_t size, OnFrame&& onFrame, OnBad&& onBad) {
  std::size_t at = 0;
  while (at < size) {
    const void* hit = __builtin_memchr(data + at, 0xFF, size - at);
    if (!hit) return size;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
    if (at + 1 >= size) return at;  // a lone FF may start a frame
    if (data[at + 1] != 0x55) {
      ++at;
      continue;
    }
    if (at + 3 > size || at + data[at + 2] + 4u > size) {
      // Not whole yet, unless a whole frame begins inside it: then this start was garbage.
      const std::size_t later = NextWholeFrame(data, size, at + 1);
      if (later == size) return at;
      at = later;
    }
    const std::size_t length = data[at + 2];
    const std::uint8_t* record = data + at + 2;
    if (RecordChecksum(record) != record[length + 1]) {
      if (!onBad(record, at)) return at + length + 4;
      ++at;
      continue;
    }
    const bool goOn = onFrame(record, at);
    at += length + 4;
    if (!goOn) return at;
  }
  return at;
}

}  // namespace vemo::dockel
