// Stelmar's channel presets: four banks (Band1..Band4) of six records, and a current slot per bank.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vemo::stelmar {

inline constexpr int kBankCount = 4;
inline constexpr int kSlotCount = 6;
inline constexpr std::size_t kPresetTextChars = 32;  // plus the terminator

struct SAT_PRESET {
  std::uint8_t channel = 0xFF;  // never used since construction
  wchar_t name[kPresetTextChars + 1] = {};
  wchar_t category[kPresetTextChars + 1] = {};
  std::int32_t valid = 0;

  void SetName(std::wstring_view text);
  void SetCategory(std::wstring_view text);
  void Clear() { *this = SAT_PRESET{0, {}, {}, 0}; }
};

// Cuts text to what a preset field and the station texts hold.
std::wstring CutToField(std::wstring_view text);

struct SatPresetBanks {
  std::array<std::array<SAT_PRESET, kSlotCount>, kBankCount> presets{};
  std::array<int, kBankCount> index{-1, -1, -1, -1};

  SAT_PRESET& At(int bank, int slot) { return presets[bank][slot]; }
  const SAT_PRESET& At(int bank, int slot) const { return presets[bank][slot]; }
  void ClearAll();
};

}  // namespace vemo::stelmar
