// Any Radio.ini: the loaded values stay inside the region's plan and the banks, and what is loaded
// saves and loads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <radio/radio_tuner.h>

namespace {

// Loads arbitrary bytes into a fresh tuner and aborts when a frequency, bank index or name length
// leaves its range. Input rejected early leaves the starting values in place, so those pass
// through the same checks. The loaded state is then saved into a second tuner, and both must
// serialize to identical bytes.
class QuietHost : public IRadioHost {
 public:
  void SendCommand(DWORD) override {}
  void Notify(UINT, WPARAM) override {}
  int GetIntParam(const wchar_t*, int defaultValue) override { return defaultValue; }
  void SaveIntParam(const wchar_t*, int) override {}
  void Wait(DWORD) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietHost host;
  CRadioTuner tuner(host);
  tuner.Deserialize(std::as_bytes(std::span<const std::uint8_t>(data, size)));
  // BAND_FM, which an unknown band code loads as, is held to the FM limits.
  const bool am = tuner.GetBand() == BAND_AM;
  if (tuner.GetFreq() < (am ? tuner.AmMin() : tuner.FmMin()) ||
      tuner.GetFreq() > (am ? tuner.AmMax() : tuner.FmMax())) {
    std::abort();
  }
  for (int band : {BAND_AM, BAND_FM1, BAND_FM2, BAND_FM3, BAND_FM4}) {
    const int index = tuner.GetIndexOf(band);
    if (index < -1 || index > 5) std::abort();
    for (int slot = 0; slot < 6; ++slot) {
      const RADIO_PRESET& r = tuner.Bank(band)[slot];
      if (r.name.size() > 32) std::abort();
      // Empty slots are exempt because a reset record has frequency 0, below either minimum.
      if (r.valid && band == BAND_AM && (r.freq < tuner.AmMin() || r.freq > tuner.AmMax())) std::abort();
      if (r.valid && band != BAND_AM && (r.freq < tuner.FmMin() || r.freq > tuner.FmMax())) std::abort();
    }
  }
  CRadioTuner again(host);
  again.Deserialize(tuner.Serialize());
  if (again.Serialize() != tuner.Serialize()) std::abort();
  return 0;
}
