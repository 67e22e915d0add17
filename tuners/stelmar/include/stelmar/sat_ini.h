// Sat.ini: the service type, band, channel and presets in the class library's archive form.
//   magic 0x584D3031 ("10MX"), service type (int32), band code (int32: 0..3, else -1), channel (byte),
//   then per bank a mask (current index << 16 | bit per valid slot; index -1 gives 0xFFFF) and, for each
//   valid slot in order, channel (byte), name and category (archive strings).
#pragma once

#include "stelmar/sat_preset.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vemo::stelmar {

inline constexpr std::uint32_t kSatIniMagic = 0x584D3031;

struct SatSettings {
  std::int32_t satType = 0;
  int band = 0;
  std::uint8_t channel = 1;
  SatPresetBanks banks;
};

std::vector<std::byte> WriteSatIni(const SatSettings& settings);

// Reads over settings, which hold the values before loading. A foreign magic (or fewer than four bytes)
// changes nothing and gives false. Otherwise every field read is taken: a band code outside 0..3 keeps
// the band; each bank's six records are cleared once its mask is read; a file cut short keeps what was
// read before the cut; texts longer than the fields are cut. True when the magic matched.
bool ReadSatIni(std::span<const std::byte> bytes, SatSettings& settings);

}  // namespace vemo::stelmar
