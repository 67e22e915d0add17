// Any stream of RDS groups: texts, the AF list and the other-network data stay within their sizes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <radio/radio_tuner.h>

namespace {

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
  // The first byte picks whether a valid preset is current, so that renames are exercised too.
  if (size > 0 && (data[0] & 1)) {
    RADIO_PRESET& record = tuner.Bank(BAND_FM1)[2];
    record.valid = 1;
    record.freq = 9000;
    tuner.SetBankIndex(2);
  }
  for (std::size_t at = 1; at + 8 <= size; at += 8) {
    const int type = tuner.DecodeRdsGroup(data + at);
    const CRdsDecoder& rds = tuner.Rds();
    if (type < 0 || type > 15 || rds.Ps().size() > 8 || rds.Rt().size() > 64 || rds.AfCount() > 50 ||
        rds.AfCount() < 0 || rds.Pty() < 0 || rds.Pty() > 31 || tuner.ShownName().size() > 32) {
      std::abort();
    }
  }
  return 0;
}
