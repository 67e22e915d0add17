// A navigation start that fails (no Navigator.ini program, no fallback) until its box is shown, with
// Core's real process start; the user must see the box within 200 ms.
#include <benchmark/benchmark.h>

#include "launcher_fakes.h"
#include "manager/launcher/system_launcher_parts.h"

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vemo::manager::testing {
namespace {

// A private root and session for the run, removed afterwards.
class PrivateSession {
 public:
  PrivateSession() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vemo-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so the pattern must be a
    // writable string.
    base_ = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(base_ / "root" / "Vemo");
    std::filesystem::create_directories(base_ / "run");
    // The XDG rules require a runtime directory that only its owner can access.
    std::filesystem::permissions(base_ / "run", std::filesystem::perms::owner_all);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // launcher is built.
    std::ofstream(base_ / "root" / "Vemo" / "Navigator.ini") << "\\Storage Card\\Navi\\Missing.exe";
    ::setenv("VEMO_ROOT", (base_ / "root").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (base_ / "run").c_str(), 1);
    ::setenv("VEMO_SESSION", ("bench" + std::to_string(::getpid())).c_str(), 1);
  }
  ~PrivateSession() { std::filesystem::remove_all(base_); }
  PrivateSession(const PrivateSession&) = delete;
  PrivateSession& operator=(const PrivateSession&) = delete;

 private:
  std::filesystem::path base_;
};

void BM_FailedNavigationToItsBox(benchmark::State& state) {
  // Declared first: the environment is set before the core is constructed, and the folders are
  // removed after everything below is destroyed.
  PrivateSession session;
  Log log;
  CVemoCoreLauncher core;
  CSystemLauncher system;
  FakeManagerWindow window(log);
  FakeMcu mcu(log);
  FakeSourceHost sourceHost(log);
  mcu::CSourceManager sources(core, sourceHost, mcu);
  CLauncher launcher({core, window, system, sources, mcu}, CProgramTable{}, L"\\Vemo");
  using Clock = std::chrono::steady_clock;
  Clock::time_point shown;
  // Only this hook writes the end time, so each measured call must reach the box.
  window.whileBoxOpen = [&] { shown = Clock::now(); };
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(launcher.RunFunction(1));
    // Ends when the box opens, not when RunFunction returns; a box at 150 ms is reported below as
    // 0.15 seconds.
    const double ms = std::chrono::duration<double, std::milli>(shown - start).count();
    worstMs = std::max(worstMs, ms);
    state.SetIterationTime(ms / 1000.0);
    log.clear();
  }
  // The slowest start of the run, which an average would hide.
  state.counters["worst_ms"] = worstMs;
}
// Manual time makes the library use the values from SetIterationTime instead of timing the whole
// loop body.
BENCHMARK(BM_FailedNavigationToItsBox)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemo::manager::testing
