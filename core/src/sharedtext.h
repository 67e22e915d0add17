// Text fields of the shared section: UTF-16, terminated, of fixed capacity.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vemo::core {

// Copies text into a field, cut to its capacity less the terminator (a surrogate pair is never split).
void StoreSharedText(std::span<char16_t> field, std::wstring_view text);
// Adds text behind what a field holds. False, with the field unchanged, when it does not fit; an
// empty field takes any text, cut as StoreSharedText cuts it.
bool AppendSharedText(std::span<char16_t> field, std::wstring_view text);
// The text of a field up to its terminator (or its capacity).
std::wstring LoadSharedText(std::span<const char16_t> field);

}  // namespace vemo::core
