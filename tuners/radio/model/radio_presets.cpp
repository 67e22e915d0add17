// Radio.ini: band, frequency and the five preset banks in the class library's archive form.
#include <algorithm>
#include <fstream>
#include <iterator>

#include <base/archive.h>
#include <base/atomic_file.h>
#include <base/vpath.h>

#include "radio/radio_tuner.h"

namespace {

// The bank order of the file: AM, then FM1..FM4.
constexpr std::array<int, 5> kFileBanks{BAND_AM, BAND_FM1, BAND_FM2, BAND_FM3, BAND_FM4};

// AM is 0 and FM1 to FM4 are 1 to 4. Anything else, BAND_FM included, becomes -1, which BandOfCode
// turns back into BAND_FM.
int BandCode(int band) {
  if (band == BAND_AM) return 0;
  if (band >= BAND_FM1 && band <= BAND_FM4) return band + 1;
  return -1;
}

int BandOfCode(std::int32_t code) {
  switch (code) {
    case 0: return BAND_AM;
    case 1: return BAND_FM1;
    case 2: return BAND_FM2;
    case 3: return BAND_FM3;
    case 4: return BAND_FM4;
    default: return BAND_FM;
  }
}

}  // namespace

// Writes the fields in the exact order Deserialize reads them; no field tags are written, so both
// must change together. Programme type names and radio texts are not saved.
std::vector<std::byte> CRadioTuner::Serialize() const {
  vemo::ArchiveWriter out;
  out.WriteDword(kFileMagic);
  out.WriteLong(reserved1_);
  out.WriteLong(reserved2_);
  out.WriteLong(BandCode(band_));
  out.WriteLong(freq_);
  for (int band : kFileBanks) {
    const RADIO_PRESET* bank = Bank(band);
    // The high half is the current index and the low bits mark filled slots: index 2 with slots 0
    // and 2 filled gives 0x00020005. An index of -1 becomes 0xFFFF0000, which loads as none.
    std::uint32_t mask = static_cast<std::uint32_t>(GetIndexOf(band)) << 16;
    for (int slot = 0; slot < kSlots; ++slot) {
      if (bank[slot].valid) mask |= 1u << slot;
    }
    out.WriteDword(mask);
    for (int slot = 0; slot < kSlots; ++slot) {
      if (!bank[slot].valid) continue;
      out.WriteLong(bank[slot].freq);
      out.WriteLong(bank[slot].userNamed);
      out.WriteString(bank[slot].name);
    }
  }
  return out.Take();
}

// Values are applied as they are read, with no rollback: a wrong magic changes nothing, while a
// cut file keeps whatever came before the cut.
void CRadioTuner::Deserialize(std::span<const std::byte> bytes) {
  vemo::ArchiveReader in(bytes);
  std::uint32_t magic = 0;
  if (!in.ReadDword(magic) || magic != kFileMagic) return;
  std::int32_t value = 0;
  if (!in.ReadLong(value)) return;
  reserved1_ = value;
  if (!in.ReadLong(value)) return;
  reserved2_ = value;
  if (!in.ReadLong(value)) return;
  // The band must be known before the frequency because it selects the clamping limits.
  band_ = BandOfCode(value);
  if (!in.ReadLong(value)) return;
  // A damaged file must never make the MCU tune outside the region's plan.
  freq_ = band_ == BAND_AM ? std::clamp<int>(value, AmMin(), AmMax()) : std::clamp<int>(value, FmMin(), FmMax());

  for (int band : kFileBanks) {
    std::uint32_t mask = 0;
    if (!in.ReadDword(mask)) return;
    const std::uint32_t index = mask >> 16;
    *IndexOf(band) =
        (mask >= 0xFFFF0000u || index >= static_cast<std::uint32_t>(kSlots)) ? -1 : static_cast<int>(index);
    const int kind = band == BAND_AM ? PRESET_KIND_AM : PRESET_KIND_FM;
    RADIO_PRESET* bank = Bank(band);
    for (int slot = 0; slot < kSlots; ++slot) {
      // Resetting before the bit test empties slots the file does not list, instead of leaving old
      // stations there.
      bank[slot] = MakePreset(kind);
      if ((mask & (1u << slot)) == 0) continue;
      std::int32_t freq = 0, named = 0;
      std::wstring name;
      // Locals hold the record until it is complete, so a cut here leaves this slot empty and
      // later slots untouched.
      if (!in.ReadLong(freq) || !in.ReadLong(named) || !in.ReadString(name)) return;
      RADIO_PRESET& record = bank[slot];
      record.freq =
          kind == PRESET_KIND_AM ? std::clamp<int>(freq, AmMin(), AmMax()) : std::clamp<int>(freq, FmMin(), FmMax());
      record.userNamed = named;
      record.name = name.substr(0, RADIO_PRESET::kNameChars);
      record.valid = 1;
    }
  }
}

void CRadioTuner::SaveFile() const {
  if (filePath_.empty()) return;
  const std::vector<std::byte> bytes = Serialize();
  // A failed write leaves the previous file as it was; nothing is reported.
  vemo::SaveVirtualFileAtomically(filePath_, std::span<const std::byte>(bytes));
}

void CRadioTuner::LoadFile() {
  if (filePath_.empty()) return;
  // Must precede Deserialize, which clamps to the region's plan.
  LoadRegion();
  const auto path = vemo::ResolveAnyPath(filePath_);
  if (!path) return;
  std::ifstream file(*path, std::ios::binary);
  if (!file) return;
  // Radio.ini is small; a file of any size is read only up to a bound that no real file reaches.
  constexpr std::size_t kMaxBytes = 64 * 1024;
  std::vector<char> data(kMaxBytes);
  file.read(data.data(), static_cast<std::streamsize>(data.size()));
  // A short file ends the read early, so gcount gives the real length; without the resize, zero
  // padding would be parsed as data.
  data.resize(static_cast<std::size_t>(file.gcount()));
  Deserialize(std::as_bytes(std::span<const char>(data)));
}
