/*
 * Moves text between wide strings and fixed UTF-16 fields. Input ends at its first terminator and
 * is converted before it is measured, so capacity counts UTF-16 units, not wide characters. No
 * lock is taken here: callers sharing a field must hold their own.
 */
#include "sharedtext.h"

#include <base/strings.h>

#include <algorithm>

namespace vemo::core {

namespace {

// The text's UTF-16 units that fit in `room` without splitting a surrogate pair.
std::size_t UnitsThatFit(const std::u16string& utf16, std::size_t room) {
  std::size_t units = std::min(utf16.size(), room);
  // A high surrogate in the last place has lost its partner: two letters and a pair in room for 3
  // keep 2 units.
  if (units > 0 && utf16[units - 1] >= 0xD800 && utf16[units - 1] <= 0xDBFF) --units;
  return units;
}

std::u16string Utf16Of(std::wstring_view text) { return WideToUtf16(text.substr(0, text.find(L'\0'))); }

}  // namespace

void StoreSharedText(std::span<char16_t> field, std::wstring_view text) {
  if (field.empty()) return;
  const std::u16string utf16 = Utf16Of(text);
  const std::size_t units = UnitsThatFit(utf16, field.size() - 1);
  std::copy_n(utf16.begin(), units, field.begin());
  field[units] = u'\0';
}

bool AppendSharedText(std::span<char16_t> field, std::wstring_view text) {
  if (field.empty()) return false;
  const auto held = static_cast<std::size_t>(std::find(field.begin(), field.end(), u'\0') - field.begin());
  // Without this, text larger than the whole field would be refused however often a caller
  // retried.
  if (held == 0) {
    StoreSharedText(field, text);
    return true;
  }
  const std::u16string utf16 = Utf16Of(text);
  // A field of 8 holding 5 units takes 2 more; a third would need the terminator's place.
  if (held + utf16.size() > field.size() - 1) return false;
  std::copy(utf16.begin(), utf16.end(), field.begin() + static_cast<std::ptrdiff_t>(held));
  field[held + utf16.size()] = u'\0';
  return true;
}

std::wstring LoadSharedText(std::span<const char16_t> field) {
  const auto end = std::find(field.begin(), field.end(), u'\0');
  return Utf16ToWide(std::u16string_view(field.data(), static_cast<std::size_t>(end - field.begin())));
}

}  // namespace vemo::core
