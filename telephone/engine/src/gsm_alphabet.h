// The GSM 7-bit default alphabet and its extension table.
#pragma once

#include <cstdint>

namespace gsm {

constexpr std::uint8_t kEscape = 0x1B;

// The character of a septet of the default alphabet.
wchar_t BasicChar(std::uint8_t septet);
// The character of a septet after the escape, or 0 when the extension table has none.
wchar_t ExtensionChar(std::uint8_t septet);
// Encodes a character: 1 septet (in `code`), 2 (escape and `code`), or 0 when the alphabet lacks it.
int Encode(wchar_t c, std::uint8_t& code);

}  // namespace gsm
