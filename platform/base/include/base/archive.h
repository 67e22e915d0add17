// The class library's archive encoding: little-endian integers and the archive string.
//
// An archive string is written as 0xFF, 0xFFFE (16-bit little-endian), a length in UTF-16 units
// (one byte if below 0xFF; else 0xFF and 16 bits if below 0xFFFF; else 0xFFFF and 32 bits), then
// the UTF-16LE units without terminator. The reader also takes the plain 8-bit form (the same
// length prefix without the 0xFF 0xFFFE mark, bytes in the ANSI code page). Readers bound every
// length by the bytes left and fail cleanly, leaving the read position where it was.
#pragma once

#include <base/wintypes.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemo {

class ArchiveWriter {
 public:
  void WriteByte(std::uint8_t value);
  void WriteWord(std::uint16_t value);
  void WriteDword(std::uint32_t value);
  void WriteLong(std::int32_t value) { WriteDword(static_cast<std::uint32_t>(value)); }
  void WriteBytes(std::span<const std::byte> bytes);
  void WriteString(std::wstring_view text);

  const std::vector<std::byte>& Bytes() const { return bytes_; }
  std::vector<std::byte> Take() { return std::move(bytes_); }

 private:
  std::vector<std::byte> bytes_;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  bool ReadByte(std::uint8_t& value);
  bool ReadWord(std::uint16_t& value);
  bool ReadDword(std::uint32_t& value);
  bool ReadLong(std::int32_t& value);
  bool ReadBytes(std::span<std::byte> out);
  bool ReadString(std::wstring& text);

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ == bytes_.size(); }

 private:
  bool Need(std::size_t count) const { return Remaining() >= count; }
  bool ReadLengthPrefix(std::uint32_t& length, bool& unicode);

  std::span<const std::byte> bytes_;
  std::size_t position_ = 0;
};

}  // namespace vemo
