/*
 * Converts between wchar_t strings and fixed, zero-terminated UTF-16 fields, and compares strings
 * without case. Neither direction fails on malformed text: U+FFFD takes the place of what cannot
 * be converted.
 */
#include "text16.h"

#include <cwctype>

namespace vemo::win {

void StoreUtf16(std::wstring_view text, char16_t* field, std::size_t capacity) {
  std::size_t used = 0;
  for (const wchar_t wc : text) {
    auto c = static_cast<char32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    const std::size_t need = c >= 0x10000 ? 2 : 1;
    // One unit stays free for the terminator: with capacity 4 and 2 used, a pair is left out
    // whole. Capacity must be at least 1.
    if (used + need >= capacity) break;
    if (need == 2) {
      // U+1F600 leaves 0xF600 here, stored as 0xD83D, 0xDE00.
      c -= 0x10000;
      field[used++] = static_cast<char16_t>(0xD800 + (c >> 10));
      field[used++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      field[used++] = static_cast<char16_t>(c);
    }
  }
  field[used] = 0;
}

std::wstring LoadUtf16(const char16_t* field, std::size_t capacity) {
  std::wstring out;
  for (std::size_t i = 0; i < capacity && field[i] != 0; ++i) {
    const char32_t c = field[i];
    // The bound on i + 1 keeps the look-ahead inside an unterminated field.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < capacity && field[i + 1] >= 0xDC00 && field[i + 1] <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (field[i + 1] - 0xDC00)));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out.push_back(L'\xFFFD');
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

}  // namespace vemo::win
