#include "sharedtext.h"

#include <base/strings.h>

#include <algorithm>

namespace vemo::core {

void StoreSharedText(std::span<char16_t> field, std::wstring_view text) {
  if (field.empty()) return;
  const std::u16string utf16 = WideToUtf16(text.substr(0, text.find(L'\0')));
  std::size_t units = std::min(utf16.size(), field.size() - 1);
  if (units > 0 && utf16[units - 1] >= 0xD800 && utf16[units - 1] <= 0xDBFF) --units;
  std::copy_n(utf16.begin(), units, field.begin());
  field[units] = u'\0';
}

std::wstring LoadSharedText(std::span<const char16_t> field) {
  const auto end = std::find(field.begin(), field.end(), u'\0');
  return Utf16ToWide(std::u16string_view(field.data(), static_cast<std::size_t>(end - field.begin())));
}

}  // namespace vemo::core
