// Window texts are wchar_t (UTF-32) in programs and UTF-16 in the shared registry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vemo::win {

// Copies text into a fixed UTF-16 field of `capacity` units, always terminated; cuts at a
// character boundary.
void StoreUtf16(std::wstring_view text, char16_t* field, std::size_t capacity);
std::wstring LoadUtf16(const char16_t* field, std::size_t capacity);
// Letter case folded for the comparisons the platform makes without regard to case.
bool EqualNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace vemo::win
