// Radio.ini as the screen tests write it before Radio starts and read it back afterwards.
#pragma once

#include <radio/radio_tuner.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace radio_test {

// A tuner host that does nothing: the model only serialises here.
class QuietHost : public IRadioHost {
 public:
  void SendCommand(DWORD) override {}
  void Notify(UINT, WPARAM) override {}
  int GetIntParam(const wchar_t*, int defaultValue) override { return defaultValue; }
  void SaveIntParam(const wchar_t*, int) override {}
  void Wait(DWORD) override {}
};

// FM1 with three named stations (88.50 "NEWS 24", 90.00 "POP FM", 93.70 "CLASSIC"), tuned to
// `freq` with slot `current` current (-1: none); by default the second one; region 0.
inline void WriteThreeStations(const std::filesystem::path& ini, int current = 1, int freq = 9000) {
  QuietHost host;
  CRadioTuner tuner(host);
  const wchar_t* names[] = {L"NEWS 24", L"POP FM", L"CLASSIC"};
  const int freqs[] = {8850, 9000, 9370};
  for (int i = 0; i < 3; ++i) {
    RADIO_PRESET& r = tuner.Bank(BAND_FM1)[i];
    r.freq = freqs[i];
    r.name = names[i];
    r.valid = 1;
  }
  tuner.SetBankIndex(current);
  tuner.Tune(freq);
  std::filesystem::create_directories(ini.parent_path());
  const auto bytes = tuner.Serialize();
  std::ofstream(ini, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The FM1 bank as the file holds it now.
inline std::vector<RADIO_PRESET> StoredFm1(const std::filesystem::path& ini) {
  QuietHost host;
  CRadioTuner tuner(host);
  std::ifstream in(ini, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  tuner.Deserialize(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
  const RADIO_PRESET* bank = tuner.Bank(BAND_FM1);
  return {bank, bank + CRadioTuner::kSlots};
}

}  // namespace radio_test
