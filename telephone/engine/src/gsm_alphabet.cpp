/*
 * Translates between septets of the GSM default alphabet and wide characters. Decoding reads the
 * forward tables: a direct index for basic septets, a short scan for those after the escape.
 * Encoding uses a reverse table built from the same two tables during static initialization, so a
 * call from another file's static initializer could find it still zeroed.
 */
#include "gsm_alphabet.h"

#include <array>

namespace gsm {
namespace {

// The index is the septet. Position 0x1B, the escape, holds a no-break space, which is what
// BasicChar gives for it.
constexpr wchar_t kBasic[128] = {
    L'@',      L'\u00A3', L'$',      L'\u00A5', L'\u00E8', L'\u00E9', L'\u00F9', L'\u00EC', L'\u00F2', L'\u00C7',
    L'\n',     L'\u00D8', L'\u00F8', L'\r',     L'\u00C5', L'\u00E5', L'\u0394', L'_',      L'\u03A6', L'\u0393',
    L'\u039B', L'\u03A9', L'\u03A0', L'\u03A8', L'\u03A3', L'\u0398', L'\u039E', L'\u00A0', L'\u00C6', L'\u00E6',
    L'\u00DF', L'\u00C9', L' ',      L'!',      L'"',      L'#',      L'\u00A4', L'%',      L'&',      L'\'',
    L'(',      L')',      L'*',      L'+',      L',',      L'-',      L'.',      L'/',      L'0',      L'1',
    L'2',      L'3',      L'4',      L'5',      L'6',      L'7',      L'8',      L'9',      L':',      L';',
    L'<',      L'=',      L'>',      L'?',      L'\u00A1', L'A',      L'B',      L'C',      L'D',      L'E',
    L'F',      L'G',      L'H',      L'I',      L'J',      L'K',      L'L',      L'M',      L'N',      L'O',
    L'P',      L'Q',      L'R',      L'S',      L'T',      L'U',      L'V',      L'W',      L'X',      L'Y',
    L'Z',      L'\u00C4', L'\u00D6', L'\u00D1', L'\u00DC', L'\u00A7', L'\u00BF', L'a',      L'b',      L'c',
    L'd',      L'e',      L'f',      L'g',      L'h',      L'i',      L'j',      L'k',      L'l',      L'm',
    L'n',      L'o',      L'p',      L'q',      L'r',      L's',      L't',      L'u',      L'v',      L'w',
    L'x',      L'y',      L'z',      L'\u00E4', L'\u00F6', L'\u00F1', L'\u00FC', L'\u00E0'};

struct Extension {
  std::uint8_t code;
  wchar_t c;
};
constexpr Extension kExtension[] = {{0x0A, L'\f'}, {0x14, L'^'}, {0x28, L'{'}, {0x29, L'}'}, {0x2F, L'\\'},
                                    {0x3C, L'['},  {0x3D, L'~'}, {0x3E, L']'}, {0x40, L'|'}, {0x65, L'\u20AC'}};

// Reverse table for characters below U+0400: 0 none, 1..128 basic septet + 1, 0x100 | code extension.
struct Reverse {
  std::array<std::uint16_t, 0x400> table{};
  Reverse() {
    for (int s = 0; s < 128; ++s) {
      // Skipping it keeps a no-break space from being encoded as a bare escape.
      if (s == kEscape) continue;  // the escape is not a character
      // The added 1 keeps '@', septet 0, apart from the 0 that means no entry; 'A', septet 65, is
      // stored as 66.
      table[kBasic[s]] = static_cast<std::uint16_t>(s + 1);
    }
    // The euro sign lies beyond the array, so it is left out here and Encode handles it first.
    for (const auto& e : kExtension)
      if (e.c < 0x400) table[e.c] = static_cast<std::uint16_t>(0x100 | e.code);
  }
};
const Reverse kReverse;

}  // namespace

wchar_t BasicChar(std::uint8_t septet) { return kBasic[septet & 0x7F]; }

wchar_t ExtensionChar(std::uint8_t septet) {
  for (const auto& e : kExtension)
    if (e.code == septet) return e.c;
  return 0;
}

// Leaves `code` untouched when it returns 0.
int Encode(wchar_t c, std::uint8_t& code) {
  if (c == L'\u20AC') {
    code = 0x65;
    return 2;
  }
  // The test for negative values matters where wchar_t is signed; without it the index could fall
  // before the table.
  if (c < 0 || c >= 0x400) return 0;
  const std::uint16_t v = kReverse.table[c];
  if (v == 0) return 0;
  if (v & 0x100) {
    code = static_cast<std::uint8_t>(v & 0xFF);
    return 2;
  }
  code = static_cast<std::uint8_t>(v - 1);
  return 1;
}

}  // namespace gsm
