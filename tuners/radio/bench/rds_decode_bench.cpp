// RDS decoding speed on a station that repeats its name and text, as real stations do, beside a
// literal decoder that converts the name and the text and copies the type name at every group.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <base/strings.h>
#include <radio/radio_tuner.h>

namespace {

// Times two ways of decoding the same 40-group cycle: the tuner's own RDS path, and a decoder that
// rebuilds its strings at every group. Both benchmarks run the cycle once untimed, so the loop
// measures repeated data rather than first arrival, then feed one group per iteration and wrap at
// the end. Afterwards each compares the decoded name, so a fast but wrong decoder reports an
// error. The host stub discards commands and messages, which keeps system work out of the timing.
class QuietHost : public IRadioHost {
 public:
  void SendCommand(DWORD) override {}
  void Notify(UINT, WPARAM) override {}
  int GetIntParam(const wchar_t*, int defaultValue) override { return defaultValue; }
  void SaveIntParam(const wchar_t*, int) override {}
  void Wait(DWORD) override {}
};

using Group = std::array<std::uint8_t, 8>;

// Lays each block out high byte first, the order the decoders expect: b = 0x0550 gives g[2] = 0x05
// and g[3] = 0x50.
Group Make(std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  const std::uint16_t a = 0xD3C2;
  return {static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a),      static_cast<std::uint8_t>(b >> 8),
          static_cast<std::uint8_t>(b),      static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c),
          static_cast<std::uint8_t>(d >> 8), static_cast<std::uint8_t>(d)};
}

// One cycle of a station: the name (0A with AF codes), the text (2A), the clock (4A), others (14A).
std::vector<Group> Station() {
  const char ps[] = "Caf\xE9 FM ";
  // Sixteen segments of four characters take the first 64; the two trailing spaces are never sent.
  const char rt[] = "Now playing: the morning show with traffic every fifteen minutes  ";
  std::vector<Group> groups;
  const std::uint16_t pty = 10 << 5;
  for (int round = 0; round < 4; ++round) {
    for (int s = 0; s < 4; ++s) {
      groups.push_back(Make(0x0400 | pty | 0x10 | s, static_cast<std::uint16_t>((225 + 3) << 8 | 20),
                            static_cast<std::uint16_t>(static_cast<std::uint8_t>(ps[2 * s]) << 8 |
                                                       static_cast<std::uint8_t>(ps[2 * s + 1]))));
    }
    // A round sends a quarter of the text, so round 3 covers segments 12 to 15 and the last index
    // read is 4 * 15 + 3 = 63.
    for (int s = round * 4; s < round * 4 + 4; ++s) {
      auto at = [&](int i) { return static_cast<std::uint8_t>(rt[4 * s + i]); };
      groups.push_back(Make(static_cast<std::uint16_t>(0x2400 | pty | s),
                            static_cast<std::uint16_t>(at(0) << 8 | at(1)),
                            static_cast<std::uint16_t>(at(2) << 8 | at(3))));
    }
    groups.push_back(Make(0x4400 | pty, 0x1234, 0x5678));
    groups.push_back(Make(0xE400 | pty | (round & 3), 0x4142, 0xC0DE));
  }
  return groups;
}

// Converts PS and RT and copies the type name at every group, as a first cut would.
class LiteralDecoder {
 public:
  void Decode(const std::uint8_t* g) {
    const int type = g[2] >> 4;
    // The type code straddles two bytes: 0x05 and 0x50 give (1 << 3) | 2 = 10, the value Station
    // packed.
    const int pty = ((g[2] & 3) << 3) | (g[3] >> 5);
    ptyName_ = CRdsDecoder::PtyName(pty);
    if (type == 0) {
      const int segment = g[3] & 3;
      ps_[2 * segment] = static_cast<char>(g[6]);
      ps_[2 * segment + 1] = static_cast<char>(g[7]);
    } else if (type == 2) {
      std::memcpy(&rt_[4 * (g[3] & 15)], g + 4, 4);
    }
    // strnlen stops at the first zero byte, so until missing segments arrive the string ends at
    // the first gap.
    psText_ = vemo::AnsiToWide(std::string_view(ps_, ::strnlen(ps_, 8)));
    rtText_ = vemo::AnsiToWide(std::string_view(rt_, ::strnlen(rt_, 64)));
    benchmark::DoNotOptimize(psText_.data());
    benchmark::DoNotOptimize(rtText_.data());
  }
  const std::wstring& Ps() const { return psText_; }

 private:
  char ps_[9] = {};
  char rt_[65] = {};
  std::wstring psText_, rtText_, ptyName_;
};

void BM_RdsDecoder(benchmark::State& state) {
  ::setenv("VEMO_ACP", "1252", 1);
  QuietHost host;
  CRadioTuner tuner(host);
  const std::vector<Group> groups = Station();
  for (const Group& g : groups) tuner.DecodeRdsGroup(g.data());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tuner.DecodeRdsGroup(groups[i].data()));
    if (++i == groups.size()) i = 0;
  }
  // The run may stop anywhere in the cycle; as the name segments repeat the same bytes, the full
  // name is still expected.
  if (tuner.Rds().Ps() != L"Caf\u00E9 FM ") state.SkipWithError("wrong name");
  // One iteration is one group, so the reported rate is groups per second.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RdsDecoder);

void BM_LiteralRdsDecoder(benchmark::State& state) {
  ::setenv("VEMO_ACP", "1252", 1);
  LiteralDecoder decoder;
  const std::vector<Group> groups = Station();
  for (const Group& g : groups) decoder.Decode(g.data());
  std::size_t i = 0;
  for (auto _ : state) {
    decoder.Decode(groups[i].data());
    if (++i == groups.size()) i = 0;
  }
  if (decoder.Ps() != L"Caf\u00E9 FM ") state.SkipWithError("wrong name");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LiteralRdsDecoder);

}  // namespace
