/*
 * Builds and reads the byte records exchanged with a dock: byte 0 of a record holds the payload
 * length and the payload follows from index 1. The request builders append big-endian parameters,
 * EncodeFrame adds FF 55 in front and a checksum behind, and the readers compare the length byte
 * with what they need before they touch a parameter.
 */
#include "dockel/accessory_frames.h"

#include <util/charset.h>

#include <cstring>
#include <vector>

namespace vemo::dockel {

// Negates the sum of length and payload modulo 256, so that adding the checksum gives 0. For 03 00
// 01 02 the sum is 6 and the result 0xFA; the last mask turns 0x100 into 0 when the sum is already
// a multiple of 256.
std::uint8_t RecordChecksum(const std::uint8_t* record) {
  unsigned sum = record[0];
  for (unsigned i = 1; i <= record[0]; ++i) sum += record[i];
  return static_cast<std::uint8_t>((0x100 - (sum & 0xFF)) & 0xFF);
}

std::size_t EncodeFrame(const std::uint8_t* record, std::uint8_t* out) {
  const std::size_t length = record[0];
  out[0] = 0xFF;
  out[1] = 0x55;
  std::memcpy(out + 2, record, length + 1);
  out[length + 3] = RecordChecksum(record);
  return length + 4;
}

namespace {

void Push(FrameRecord& r, std::uint8_t b) {
  // r[0] is both the count and the last used index; at 255 further bytes are dropped, since the
  // length byte would wrap.
  if (r[0] < 255) r[++r[0]] = b;
}
void Push32(FrameRecord& r, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) Push(r, static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

FrameRecord Group4Request(std::uint16_t command, std::initializer_list<std::uint8_t> params) {
  FrameRecord r{};
  Push(r, 0x04);
  Push(r, static_cast<std::uint8_t>(command >> 8));
  Push(r, static_cast<std::uint8_t>(command & 0xFF));
  for (auto b : params) Push(r, b);
  return r;
}

FrameRecord Group4Request32(std::uint16_t command, std::uint32_t value) {
  FrameRecord r = Group4Request(command);
  Push32(r, value);
  return r;
}

FrameRecord Group4Request(std::uint16_t command, std::uint8_t first, std::uint32_t second) {
  FrameRecord r = Group4Request(command, {first});
  Push32(r, second);
  return r;
}

FrameRecord Group4Request(std::uint16_t command, std::uint8_t first, std::uint32_t second, std::uint32_t third) {
  FrameRecord r = Group4Request(command, first, second);
  Push32(r, third);
  return r;
}

FrameRecord ModeRequest(std::uint8_t mode) {
  FrameRecord r{};
  r[0] = 3;
  r[1] = 0x00;
  r[2] = 0x01;
  r[3] = mode;
  return r;
}

std::size_t NextWholeFrame(const std::uint8_t* data, std::size_t size, std::size_t from) {
  for (std::size_t at = from; at + 4 <= size; ++at) {
    if (data[at] != 0xFF || data[at + 1] != 0x55) continue;
    const std::size_t length = data[at + 2];
    // The size test comes first so that the checksum is read only inside the buffer.
    if (at + length + 4 <= size && RecordChecksum(data + at + 2) == data[at + length + 3]) return at;
  }
  return size;
}

int ReplyCommand(const std::uint8_t* record) {
  if (record[0] < 3 || record[1] != 0x04) return -1;
  return record[2] << 8 | record[3];
}

bool IsFailureAck(const std::uint8_t* record) {
  // An ack too short to carry a status at index 4 is not a failure.
  return ReplyCommand(record) == kCmdAck && record[0] >= 4 && record[4] != 0;
}

bool IsNotification(const std::uint8_t* record) { return ReplyCommand(record) == kCmdNotify && record[0] >= 8; }

bool ReadParam32(const std::uint8_t* record, int at, std::uint32_t& value) {
  const int first = 4 + at;
  if (at < 0 || first + 3 > record[0]) return false;
  value = std::uint32_t{record[first]} << 24 | std::uint32_t{record[first + 1]} << 16 |
          std::uint32_t{record[first + 2]} << 8 | record[first + 3];
  return true;
}

std::wstring ReadText(const std::uint8_t* record, int from) {
  if (from < 1 || from > record[0]) return {};
  const std::uint8_t* begin = record + from;
  std::size_t length = static_cast<std::size_t>(record[0] - from + 1);
  if (const void* zero = std::memchr(begin, 0, length)) {
    length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - begin);
  }
  if (length == 0) return {};
  // One slot more than the byte count, since UTF-8 text never needs more characters than bytes;
  // the zero fill ends the string.
  std::vector<wchar_t> out(length + 1, L'\0');
  CCharsetUtil::DecodeFromUTF8(begin, static_cast<int>(length), out.data());
  return std::wstring(out.data());
}

}  // namespace vemo::dockel
