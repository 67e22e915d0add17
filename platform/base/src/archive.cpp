/*
 * Writes values to a growing byte buffer and reads them back, lowest byte first. Wider integers
 * are built from the byte and word calls, so the byte order is settled in one place. Strings carry
 * a length prefix of one, three or seven bytes, after a mark when their units are UTF-16. The
 * reader moves position_ forward through its bytes and returns false when too few remain, so
 * values must be read in the order and widths in which they were written.
 */
#include <base/archive.h>

#include <base/strings.h>

#include <algorithm>

namespace vemo {

void ArchiveWriter::WriteByte(std::uint8_t value) { bytes_.push_back(static_cast<std::byte>(value)); }

// The cast keeps the low eight bits and the shift brings down the rest: 0x1234 is stored as 34 12.
void ArchiveWriter::WriteWord(std::uint16_t value) {
  WriteByte(static_cast<std::uint8_t>(value));
  WriteByte(static_cast<std::uint8_t>(value >> 8));
}

void ArchiveWriter::WriteDword(std::uint32_t value) {
  WriteWord(static_cast<std::uint16_t>(value));
  WriteWord(static_cast<std::uint16_t>(value >> 16));
}

void ArchiveWriter::WriteBytes(std::span<const std::byte> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

// The length counts UTF-16 units, so a character outside the basic plane counts as two. "Hi"
// becomes FF FE FF 02 48 00 69 00: three bytes of mark, the length, then the units.
void ArchiveWriter::WriteString(std::wstring_view text) {
  const std::u16string units = WideToUtf16(text);
  WriteByte(0xFF);
  WriteWord(0xFFFE);
  const auto length = units.size();
  if (length < 0xFF) {
    WriteByte(static_cast<std::uint8_t>(length));
  } else if (length < 0xFFFF) {
    // 0xFF in the byte says that a word follows. A length of 300 is written as FF 2C 01, and
    // 0xFFFF in the word in turn announces a dword.
    WriteByte(0xFF);
    WriteWord(static_cast<std::uint16_t>(length));
  } else {
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDword(static_cast<std::uint32_t>(length));
  }
  for (const char16_t unit : units) WriteWord(static_cast<std::uint16_t>(unit));
}

bool ArchiveReader::ReadByte(std::uint8_t& value) {
  if (!Need(1)) return false;
  value = static_cast<std::uint8_t>(bytes_[position_++]);
  return true;
}

bool ArchiveReader::ReadWord(std::uint16_t& value) {
  if (!Need(2)) return false;
  value = static_cast<std::uint16_t>(static_cast<unsigned>(bytes_[position_]) |
                                     (static_cast<unsigned>(bytes_[position_ + 1]) << 8));
  position_ += 2;
  return true;
}

bool ArchiveReader::ReadDword(std::uint32_t& value) {
  // Checking all four bytes first means neither ReadWord below can run short, so their results
  // need no test.
  if (!Need(4)) return false;
  std::uint16_t low = 0, high = 0;
  ReadWord(low);
  ReadWord(high);
  value = static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
  return true;
}

bool ArchiveReader::ReadLong(std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!ReadDword(raw)) return false;
  value = static_cast<std::int32_t>(raw);
  return true;
}

bool ArchiveReader::ReadBytes(std::span<std::byte> out) {
  if (!Need(out.size())) return false;
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), out.size(), out.begin());
  position_ += out.size();
  return true;
}

// Reads the (optional) Unicode mark and the length. The 8-bit form has no mark.
bool ArchiveReader::ReadLengthPrefix(std::uint32_t& length, bool& unicode) {
  unicode = false;
  std::uint8_t byteLength = 0;
  if (!ReadByte(byteLength)) return false;
  if (byteLength < 0xFF) {
    length = byteLength;
    return true;
  }
  std::uint16_t wordLength = 0;
  if (!ReadWord(wordLength)) return false;
  // Only the first word is tested for the mark. After it, 0xFFFE is an ordinary length of 65534.
  if (wordLength == 0xFFFE) {
    unicode = true;
    if (!ReadByte(byteLength)) return false;
    if (byteLength < 0xFF) {
      length = byteLength;
      return true;
    }
    if (!ReadWord(wordLength)) return false;
  }
  if (wordLength < 0xFFFF) {
    length = wordLength;
    return true;
  }
  return ReadDword(length);
}

bool ArchiveReader::ReadString(std::wstring& text) {
  // A failed read goes back to here, because the prefix may already have been consumed; text is
  // then left as it was.
  const std::size_t start = position_;
  std::uint32_t length = 0;
  bool unicode = false;
  if (!ReadLengthPrefix(length, unicode)) {
    position_ = start;
    return false;
  }
  const std::size_t unitSize = unicode ? 2 : 1;
  // Bound the length by the bytes left before allocating anything.
  if (length > Remaining() / unitSize) {
    position_ = start;
    return false;
  }
  if (unicode) {
    std::u16string units(length, u'\0');
    for (auto& unit : units) {
      std::uint16_t value = 0;
      ReadWord(value);
      unit = static_cast<char16_t>(value);
    }
    text = Utf16ToWide(units);
  } else {
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + position_);
    text = AnsiToWide(std::string_view(first, length));
    position_ += length;
  }
  return true;
}

}  // namespace vemo
