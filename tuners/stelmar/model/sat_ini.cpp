/*
 * Turns a SatSettings into the bytes of the settings file and back. Both directions follow one
 * layout: magic, type, band, channel, then for each bank a mask and the records of its valid
 * presets alone. The reader fills the caller's settings as it goes, so a file cut short still
 * returns true and leaves the unread fields as they were.
 */
#include "stelmar/sat_ini.h"

#include <base/archive.h>

namespace vemo::stelmar {

std::vector<std::byte> WriteSatIni(const SatSettings& settings) {
  ArchiveWriter out;
  out.WriteDword(kSatIniMagic);
  out.WriteLong(settings.satType);
  out.WriteLong(settings.band >= 0 && settings.band < kBankCount ? settings.band : -1);
  out.WriteByte(settings.channel);
  for (int b = 0; b < kBankCount; ++b) {
    const int index = settings.banks.index[b];
    // With slot 1 current and only slot 1 valid the mask becomes 0x00010002.
    std::uint32_t mask = static_cast<std::uint32_t>(index) << 16;  // -1 gives 0xFFFF in the upper half
    for (int s = 0; s < kSlotCount; ++s) {
      if (settings.banks.At(b, s).valid) mask |= 1u << s;
    }
    out.WriteDword(mask);
    for (int s = 0; s < kSlotCount; ++s) {
      const SAT_PRESET& p = settings.banks.At(b, s);
      if (!p.valid) continue;
      out.WriteByte(p.channel);
      out.WriteString(p.name);
      out.WriteString(p.category);
    }
  }
  return out.Take();
}

bool ReadSatIni(std::span<const std::byte> bytes, SatSettings& settings) {
  ArchiveReader in(bytes);
  std::uint32_t magic = 0;
  if (!in.ReadDword(magic) || magic != kSatIniMagic) return false;
  std::int32_t type = 0, band = 0;
  if (!in.ReadLong(type)) return true;
  settings.satType = type;
  if (!in.ReadLong(band)) return true;
  if (band >= 0 && band < kBankCount) settings.band = band;
  if (!in.ReadByte(settings.channel)) return true;
  for (int b = 0; b < kBankCount; ++b) {
    std::uint32_t mask = 0;
    if (!in.ReadDword(mask)) return true;
    const std::uint32_t index = mask >> 16;
    settings.banks.index[b] = index < static_cast<std::uint32_t>(kSlotCount) ? static_cast<int>(index) : -1;
    // Slots whose bit is off must end up empty rather than keep the caller's presets.
    for (int s = 0; s < kSlotCount; ++s) settings.banks.At(b, s).Clear();
    for (int s = 0; s < kSlotCount; ++s) {
      if ((mask & (1u << s)) == 0) continue;
      SAT_PRESET& p = settings.banks.At(b, s);
      std::wstring name, category;
      if (!in.ReadByte(p.channel) || !in.ReadString(name)) return true;
      p.SetName(name);
      if (!in.ReadString(category)) return true;
      p.SetCategory(category);
      // Set only after both texts were read, so a record cut short does not count as a preset.
      p.valid = 1;
    }
  }
  return true;
}

}  // namespace vemo::stelmar
