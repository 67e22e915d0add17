// How soon a tone is heard: the time from PlayTone to the start event that Manager would see.
// The sink is VEMO_AUDIO_SINK when set, else a fake sink that keeps real time.
#include <sound/sound.h>

#include <ipc/session.h>
#include <ipc/sync.h>
#include <wav_writer.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A private session and a folder of tones for the whole run.
class BenchEnvironment {
 public:
  BenchEnvironment() {
    setenv("VEMO_SESSION", ("sound-bench-" + std::to_string(getpid())).c_str(), 1);
    setenv("VEMO_AUDIO_SINK", "fakesink sync=true", 0);
    folder_ = fs::temp_directory_path() / ("sound-bench-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  ~BenchEnvironment() {
    std::error_code error;
    fs::remove_all(folder_, error);
    fs::remove_all(vemo::RuntimeDir(), error);
  }

  std::wstring Tone(const std::string& name) const {
    const fs::path file = folder_ / (name + ".wav");
    if (!fs::exists(file)) {
      vemo::wav::WriteBytes(file, vemo::wav::MakeTone({.duration = std::chrono::milliseconds(60)}));
    }
    return file.wstring();
  }

 private:
  fs::path folder_;
};

BenchEnvironment& Environment() {
  static BenchEnvironment environment;
  return environment;
}

void ReportDistribution(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
  state.counters["max_ms"] = ms.back();
}

// Plays the tone and gives the time until its start was announced, or a negative value.
double TimeToStart(const std::wstring& tone, HANDLE start, HANDLE end) {
  const auto begun = Clock::now();
  if (PlayTone(tone.c_str(), 0) == 0 || WaitForSingleObject(start, 5000) != WAIT_OBJECT_0) return -1;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
  WaitForSingleObject(end, 5000);
  return ms;
}

void RunStarts(benchmark::State& state, bool preloaded) {
  const std::wstring kept = Environment().Tone("DTMF_5");  // first: it picks the session
  const HANDLE start = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_START_EVENT");
  const HANDLE end = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_END_EVENT");
  if (preloaded && TimeToStart(kept, start, end) < 0) state.SkipWithError("the tone does not play");
  std::vector<double> ms;
  int fresh = 0;
  for (auto _ : state) {
    // A fresh file each time makes and prerolls a new pipeline.
    const std::wstring tone = preloaded ? kept : Environment().Tone("cold" + std::to_string(fresh++));
    const double taken = TimeToStart(tone, start, end);
    if (taken < 0) {
      state.SkipWithError("the tone did not start");
      break;
    }
    state.SetIterationTime(taken / 1000.0);
    ms.push_back(taken);
  }
  ReportDistribution(state, std::move(ms));
  CloseHandle(start);
  CloseHandle(end);
}

void BM_PreloadedToneStart(benchmark::State& state) { RunStarts(state, true); }
BENCHMARK(BM_PreloadedToneStart)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_FirstToneStart(benchmark::State& state) { RunStarts(state, false); }
BENCHMARK(BM_FirstToneStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
