// Stelmar under a private X server with the simulated receiver:
//   (c1) the keypad's Go tapped -> the tune frame at the receiver;
//   (c2) a station-name frame from the receiver -> the name on the screen.
// Each runs a series inside one benchmark iteration and reports its median and 95th percentile.
#include <benchmark/benchmark.h>

#include "x_region.h"

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <mfc/dialog.h>
#include <satsim/sat_simulator.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "layout.h"

namespace {

namespace fs = std::filesystem;
namespace L = vemo::stelmar::layout;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Rig {
  vemo::test::ScopedSession session;
  std::unique_ptr<vemo::test::Xvfb> server;
  std::unique_ptr<vemo::test::XScreen> screen;
  vemo::satsim::SatSimulator sim;
  std::unique_ptr<vemo::test::ChildProcess> stelmar;
  HWND dialog = nullptr;
  std::uint64_t window = 0;

  bool Start() {
    server = std::make_unique<vemo::test::Xvfb>();
    if (server->display().empty() || !sim.IsReady()) return false;
    fs::create_directories(session.HostPath("NAND FLASH/Profile"));
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, session.HostPath("Vemo"));
    screen = std::make_unique<vemo::test::XScreen>(server->display());
    stelmar = std::make_unique<vemo::test::ChildProcess>(
        STELMAR_PROGRAM,
        std::vector<std::string>{"DISPLAY=" + server->display(), "VEMO_DISPLAY=x11", "VEMO_COM5=" + sim.DevicePath()});
    const auto deadline = Clock::now() + 60s;
    while (!window && Clock::now() < deadline) {
      HWND found = FindWindow(CDialog::kClassName, L"Stelmar");
      if (found && IsWindowVisible(found)) {
        dialog = found;
        window = screen->WindowOf(found);
      }
      std::this_thread::sleep_for(20ms);
    }
    return window != 0 && sim.WaitForCode(0x2B, 0, 10s) >= 0;
  }
  ~Rig() {
    region.reset();
    if (stelmar && stelmar->Running()) {
      CVemoCore::SendAppMsg(APP_ID_SATELLITE_TUNER, 0, CORE_CMD_EXIT);
      stelmar->WaitExit(10s);
    }
  }
  // The pixels of a rectangle of the window, read alone (a whole-window shot would load the server).
  std::vector<unsigned long> Pixels(RECT r) {
    if (!region) region = std::make_unique<XRegionReader>(server->display());
    return region->Read(window, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  std::unique_ptr<XRegionReader> region;
};

void Report(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["samples"] = static_cast<double>(ms.size());
  if (std::getenv("STELMAR_BENCH_SAMPLES")) {
    for (double v : ms) std::fprintf(stderr, "%.1f ", v);
    std::fprintf(stderr, "\n");
  }
}

// One Stelmar for both series: a process keeps the session it first used.
Rig& TheRig() {
  static Rig* rig = [] {
    auto* made = new Rig();
    made->Start();
    return made;
  }();
  return *rig;
}

void BM_KeypadGoToTuneFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.window) {
    state.SkipWithError("Stelmar did not start");
    return;
  }
  const POINT go{L::kGoPos.x + 60, L::kGoPos.y + 36};
  const POINT seven{L::kGoDialog.left + L::kDigits[0].pos.x + 45, L::kGoDialog.top + L::kDigits[0].pos.y + 27};
  const POINT keypadGo{L::kGoDialog.left + L::kGoGoPos.x + 60, L::kGoDialog.top + L::kGoGoPos.y + 28};
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) {
      rig.screen->Click(go.x, go.y);
      std::this_thread::sleep_for(300ms);  // the keypad opens
      rig.screen->Click(seven.x, seven.y);
      std::this_thread::sleep_for(100ms);
      const std::size_t before = rig.sim.Received().size();
      const auto tapped = Clock::now();
      rig.screen->Click(keypadGo.x, keypadGo.y);
      const int at = rig.sim.WaitForCode(0x27, before, 2s);
      if (at < 0) {
        state.SkipWithError("no tune frame");
        return;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(rig.sim.Received()[at].at - tapped).count());
      std::this_thread::sleep_for(700ms);  // the status exchange 500 ms later
    }
  }
  Report(state, ms);
}
BENCHMARK(BM_KeypadGoToTuneFrame)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_NameFrameToScreen(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.window) {
    state.SkipWithError("Stelmar did not start");
    return;
  }
  std::this_thread::sleep_for(500ms);
  const RECT name{L::kBandPanel.left + L::kBandStation.left, L::kBandPanel.top + L::kBandStation.top,
                  L::kBandPanel.left + L::kBandStation.right, L::kBandPanel.top + L::kBandStation.bottom};
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0; i < 60; ++i) {
      const auto before = rig.Pixels(name);
      const std::string text = i % 2 ? "Alpha Station" : "Bravo Bravo";
      vemo::satsim::Bytes payload{0, 0x22, 1, 1, 0};
      for (char c : text) payload.push_back(static_cast<std::uint8_t>(c));
      payload[0] = static_cast<std::uint8_t>(payload.size() - 1);
      const auto sent = Clock::now();
      rig.sim.SendPayload(payload);
      bool shown = false;
      while (!shown && Clock::now() - sent < 2s) {
        shown = rig.Pixels(name) != before;
        if (!shown) std::this_thread::sleep_for(500us);
      }
      if (!shown) {
        state.SkipWithError("the name never changed on screen");
        return;
      }
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
      std::this_thread::sleep_for(50ms);
    }
  }
  Report(state, ms);
}
BENCHMARK(BM_NameFrameToScreen)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Ends Stelmar and the X server before the program exits.
struct RigEnd {
  ~RigEnd() { delete &TheRig(); }
} g_rigEnd;

}  // namespace
