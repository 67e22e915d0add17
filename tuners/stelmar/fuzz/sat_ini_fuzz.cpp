// The Sat.ini reader on any bytes: never more than the fields hold, and what it read writes back whole.
#include <stelmar/sat_ini.h>

#include <cstddef>
#include <cstdint>
#include <cwchar>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vemo::stelmar::SatSettings settings;
  vemo::stelmar::ReadSatIni(std::as_bytes(std::span<const std::uint8_t>(data, size)), settings);
  if (settings.band < 0 || settings.band > 3) __builtin_trap();
  for (const auto& bank : settings.banks.presets) {
    for (const auto& p : bank) {
      if (std::wcslen(p.name) > vemo::stelmar::kPresetTextChars) __builtin_trap();
      if (std::wcslen(p.category) > vemo::stelmar::kPresetTextChars) __builtin_trap();
    }
  }
  for (int index : settings.banks.index) {
    if (index < -1 || index > 5) __builtin_trap();
  }
  vemo::stelmar::SatSettings again;
  if (!vemo::stelmar::ReadSatIni(vemo::stelmar::WriteSatIni(settings), again)) __builtin_trap();
  return 0;
}
