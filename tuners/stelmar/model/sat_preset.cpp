/*
 * Fills and empties preset records, whose texts live in fixed arrays.
 */
#include "stelmar/sat_preset.h"

#include <algorithm>

namespace vemo::stelmar {
namespace {

void CopyField(wchar_t (&field)[kPresetTextChars + 1], std::wstring_view text) {
  const std::size_t n = std::min(text.size(), kPresetTextChars);
  std::copy_n(text.data(), n, field);
  // Zeroes the whole tail, so a full 32-character text is still terminated and nothing of a longer
  // earlier text stays behind.
  std::fill(field + n, field + kPresetTextChars + 1, L'\0');
}

}  // namespace

std::wstring CutToField(std::wstring_view text) { return std::wstring(text.substr(0, kPresetTextChars)); }

void SAT_PRESET::SetName(std::wstring_view text) { CopyField(name, text); }
void SAT_PRESET::SetCategory(std::wstring_view text) { CopyField(category, text); }

void SatPresetBanks::ClearAll() {
  for (auto& bank : presets) {
    for (auto& p : bank) p.Clear();
  }
  index.fill(-1);
}

}  // namespace vemo::stelmar
