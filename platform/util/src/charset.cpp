#include <util/charset.h>

#include <base/strings.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// The range the second byte of a sequence must fall into, given its lead byte (the table of
// well-formed sequences of the Unicode standard); later bytes are always 0x80..0xBF.
struct LeadInfo {
  int length;  // 0: not a lead byte
  unsigned char secondLow;
  unsigned char secondHigh;
};

LeadInfo ClassifyLead(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  return {0, 0, 0};
}

}  // namespace

wchar_t* CCharsetUtil::DecodeFromUTF8(const unsigned char* bytes, int length, wchar_t* out) {
  if (out == nullptr) return nullptr;
  wchar_t* write = out;
  if (bytes != nullptr && length > 0) {
    int i = 0;
    while (i < length) {
      const unsigned char lead = bytes[i];
      const LeadInfo info = ClassifyLead(lead);
      if (info.length == 1) {
        *write++ = static_cast<wchar_t>(lead);
        ++i;
        continue;
      }
      if (info.length == 0) {
        *write++ = kReplacement;
        ++i;
        continue;
      }
      // Take continuation bytes while they are valid; a sequence that breaks off gives one
      // replacement for the bytes taken so far and decoding goes on at the offending byte.
      std::uint32_t code = lead & (0xFF >> (info.length + 1));
      int taken = 1;
      while (taken < info.length && i + taken < length) {
        const unsigned char next = bytes[i + taken];
        const unsigned char low = taken == 1 ? info.secondLow : 0x80;
        const unsigned char high = taken == 1 ? info.secondHigh : 0xBF;
        if (next < low || next > high) break;
        code = (code << 6) | (next & 0x3F);
        ++taken;
      }
      *write++ = taken == info.length ? static_cast<wchar_t>(code) : kReplacement;
      i += taken;
    }
  }
  *write = L'\0';
  return out;
}

namespace {

// Common-use ideographs of GB2312 (rows 16..55) are ordered by pinyin, so the first code of each
// initial letter bounds its range. I, U and V begin no reading.
struct InitialBound {
  std::uint16_t firstCode;
  char letter;
};
constexpr std::array<InitialBound, 23> kInitials{{
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
}};
constexpr std::uint16_t kEndOfCommonLevel = 0xD7FA;

char InitialOfGbCode(std::uint16_t code) {
  if (code < kInitials.front().firstCode || code >= kEndOfCommonLevel) return 0;
  char letter = 0;
  for (const InitialBound& bound : kInitials) {
    if (code < bound.firstCode) break;
    letter = bound.letter;
  }
  return letter;
}

// One letter per ideograph of U+4E00..U+9FFF, built once from the GB code of each.
class InitialTable {
 public:
  InitialTable() {
    // One conversion of the whole block: every ideograph becomes a two-byte GB code, or a single
    // substitute byte when the code page lacks it.
    std::wstring block;
    for (wchar_t c = kFirst; c <= kLast; ++c) block.push_back(c);
    std::string gb;
    if (!vemo::EncodeCodePage(936, block, gb)) return;
    std::size_t at = 0;
    for (std::size_t i = 0; i < letters_.size() && at < gb.size(); ++i) {
      const auto lead = static_cast<unsigned char>(gb[at]);
      if (lead < 0x81 || at + 1 >= gb.size()) {
        ++at;
        continue;
      }
      const auto code = static_cast<std::uint16_t>((lead << 8) | static_cast<unsigned char>(gb[at + 1]));
      letters_[i] = InitialOfGbCode(code);
      at += 2;
    }
  }
  char Lookup(wchar_t c) const { return letters_[static_cast<std::size_t>(c - kFirst)]; }

  static constexpr wchar_t kFirst = 0x4E00;
  static constexpr wchar_t kLast = 0x9FFF;

 private:
  std::array<char, kLast - kFirst + 1> letters_{};
};

}  // namespace

wchar_t CCharsetUtil::ChineseUnicodeToAscii(wchar_t c) {
  if (c < InitialTable::kFirst || c > InitialTable::kLast) return c;
  static const InitialTable table;
  const char letter = table.Lookup(c);
  return letter != 0 ? static_cast<wchar_t>(letter) : c;
}
