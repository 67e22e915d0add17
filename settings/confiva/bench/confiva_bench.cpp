// Confiva's speed: from spawn to its first complete frame on an X display, PgDn to the next page
// drawn, and a "+" tap to the bar redrawn with its code posted.
#include <benchmark/benchmark.h>
#include <confiva/confiva_host.h>
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/queue.h>
#include <win/window.h>

#include "confiva_dlg.h"
#include "layout.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void InstallSkin(const vemo::test::ScopedSession& session) {
  const fs::path home = session.HostPath("Vemo");
  fs::create_directories(home);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
}

void ReportMedian(benchmark::State& state, std::vector<double> samples, const char* name) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters[name] = samples[samples.size() / 2];
  state.counters["max"] = samples.back();
}

// Spawn to the first frame with the tab strip, the page and the close button on the X screen.
void BM_StartToFirstFrameOnX(benchmark::State& state) {
  vemo::test::ScopedSession session;
  InstallSkin(session);
  vemo::test::Xvfb server;
  vemo::test::XScreen screen(server.display());
  if (server.display().empty() || !screen.Open()) {
    state.SkipWithError("no Xvfb");
    for (auto _ : state) {
    }
    return;
  }
  const std::vector<std::string> env{"DISPLAY=" + server.display(), "VEMO_DISPLAY=x11",
                                     "VEMO_SIP_PROGRAM=/nonexistent"};
  // Points of the frame: the selected title's face, the page, the close button's border.
  const auto complete = [&](const vemo::test::Shot& shot) {
    return shot.At(400, 240) != 0 && shot.At(30, 40) != 0 && shot.At(750, 11) != 0;
  };
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    vemo::test::ChildProcess confiva(CONFIVA_PROGRAM, env);
    bool drawn = false;
    while (!drawn && Clock::now() - start < std::chrono::seconds(30)) {
      const auto shot = screen.Capture(screen.Root());
      drawn = shot && complete(*shot);
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    if (!drawn) {
      state.SkipWithError("Confiva never drew its frame");
      break;
    }
    state.SetIterationTime(took.count());
    samples.push_back(took.count() * 1000.0);
    CVemoCore::SendAppMsg(APP_ID_SETTINGS, 0, CORE_CMD_EXIT);
    confiva.WaitExit(std::chrono::seconds(10));
    // The next start begins on a black screen again.
    while (Clock::now() - start < std::chrono::seconds(30)) {
      const auto shot = screen.Capture(screen.Root());
      if (shot && shot->At(400, 240) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ReportMedian(state, samples, "median_ms");
}
BENCHMARK(BM_StartToFirstFrameOnX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

class CountingHost : public vemo::confiva::IConfivaHost {
 public:
  int GetIntParam(const wchar_t*, int defaultValue) override { return defaultValue; }
  std::wstring GetStrParam(const wchar_t* name, std::size_t) override {
    return std::wstring(name) == L"mcu_version" ? L"MCU-V1.7" : L"";
  }
  void SetIntParam(const wchar_t*, int) override {}
  void SaveParams() override {}
  void SendToManager(DWORD, int) override { ++sent; }
  int sent = 0;
};

// The dialog headless in this process, in a session of its own.
struct Headless {
  vemo::test::ScopedSession session;
  CountingHost host;
  std::unique_ptr<CConfivaDlg> dlg;
  Headless() {
    InstallSkin(session);
    setenv("VEMO_DISPLAY", "headless", 1);
    setenv("VEMO_SIP_PROGRAM", "/nonexistent", 1);
    CVemoSkins::Init();
    dlg = std::make_unique<CConfivaDlg>(host);
    dlg->CreatePopup(102, nullptr);
    dlg->UpdateWindow();
  }
  ~Headless() {
    dlg->DestroyWindow();
    dlg.reset();
  }
  // Handles what is queued (the page's activation notes) so that none is left to the timed part.
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
};

// PgDn, from the key to the next page and the strip drawn.
void BM_PageDownToNextPageDrawn(benchmark::State& state) {
  Headless screen;
  CConfivaDlg& dlg = *screen.dlg;
  for (auto _ : state) {
    MSG key{dlg.GetSafeHwnd(), WM_KEYDOWN, VK_NEXT, 0, 0, {}};
    dlg.PreTranslateMessage(&key);
    Headless::Drain();
    ::UpdateWindow(dlg.Tabs().GetSelectedWnd());
    dlg.UpdateWindow();
  }
}
BENCHMARK(BM_PageDownToNextPageDrawn)->Unit(benchmark::kMicrosecond);

// "+" of the bass row: the step, the code to Manager and the bar redrawn ("-" in between keeps the
// value away from its limit).
void BM_PlusTapToBarDrawn(benchmark::State& state) {
  Headless screen;
  CConfivaDlg& dlg = *screen.dlg;
  MSG key{dlg.GetSafeHwnd(), WM_KEYDOWN, VK_NEXT, 0, 0, {}};
  dlg.PreTranslateMessage(&key);  // to the audio page
  Headless::Drain();
  HWND page = dlg.AudioPage().GetSafeHwnd();
  UINT id = vemo::confiva::layout::kIdFirstLevelButton;
  for (auto _ : state) {
    ::SendMessage(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    ::UpdateWindow(page);
    id ^= 1;
  }
  if (screen.host.sent != static_cast<int>(state.iterations())) state.SkipWithError("a step was not sent");
}
BENCHMARK(BM_PlusTapToBarDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
