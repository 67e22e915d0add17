// Lines parsed per second, and the round trip of one command through a pseudo-terminal to a simulated
// MCU that answers at once.
#include <core/core_cmd.h>
#include "../tests/null_parts.h"
#include "manager/mcu_frames.h"
#include "manager/mcu_link.h"
#include "manager/mcu_parser.h"
#include "mcusim/mcu_simulator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

using vemo::mcu::testing::NullCore;
using vemo::mcu::testing::NullParams;

// A typical mix: keys, frequencies, RDS blocks, changer and audio values, answers.
std::string TypicalTraffic() {
  std::string text;
  const std::string rds = std::string("$R:") + '\x20' + '\x0A' + '\x0D' + "\r\n";
  for (int i = 0; i < 8; ++i) {
    text += "$MODE\r\n$F09810\r\n$A01530i\r\n" + rds + "$C:12345678\r\n$s:010A14\r\n@\r\n$NEXT\r\n$T:A\r\n";
  }
  return text;
}

void BM_SplitAndParseLines(benchmark::State& state) {
  NullCore core;
  NullParams params;
  vemo::mcu::CMcuLineParser parser(&core, &params, [] {});
  const std::string traffic = TypicalTraffic();
  std::int64_t lines = 0;
  DWORD sum = 0;
  for (auto _ : state) {
    vemo::mcu::SplitMcuFrames(traffic, [&](std::string_view line) {
      sum += parser.ParseMcuFrame(line);
      ++lines;
    });
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(lines);
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplitAndParseLines);

// Commands queued one after the other: the writer sends a line only after the simulator's "@" for the
// previous one came back through the reader, so in steady state each iteration holds one whole round
// trip (write, simulator, answer, reader, writer). The median per command is reported as "median_us".
void BM_CommandRoundTripThroughPty(benchmark::State& state) {
  vemo::mcusim::McuSimulator sim;
  vemo::mcu::McuLinkParts parts;
  parts.soundEvents = [] {
    return std::unique_ptr<vemo::mcu::ISoundEventSource>();
  };  // leave the session's events alone
  vemo::mcu::CMcuLink link(parts);
  if (!sim.IsReady() || link.OpenMcuPort(sim.DevicePath()) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::vector<double> micros;
  std::size_t expected = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    link.QueueMcuText("MODE", vemo::mcu::CMcuLink::kAckTimeoutMs);
    ++expected;
    if (!sim.WaitForReceived(expected, 5s)) {
      state.SkipWithError("no answer");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  link.CloseMcuLink();
  if (!micros.empty()) {
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
  }
}
BENCHMARK(BM_CommandRoundTripThroughPty)->UseRealTime();

}  // namespace
