// The games as real programs on a private X server: from an XTest tap on the board to the changed
// pixels read back from the server (a chess selection, a Reversi disc).
#include <benchmark/benchmark.h>
#include <core/vemocore.h>
#include <games/game_bench_session.h>
#include <mfc/dialog.h>
#include <support/child_process.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "layout.h"
#include "pixel_probe.h"

namespace {

using Clock = std::chrono::steady_clock;

// One session and one X server for the whole program: the window core binds a process to the
// first session it sees.
struct Environment {
  vemo::games::testing::BenchSession session;
  vemo::test::Xvfb server;
  vemo::test::XScreen screen{server.display()};
  PixelProbe probe{server.display()};
};

Environment& TheEnvironment() {
  static Environment environment;
  return environment;
}

// One game program on the screen, ended by its exit command when the benchmark is done.
struct OnScreen {
  Environment& env = TheEnvironment();
  int appId;
  std::unique_ptr<vemo::test::ChildProcess> game;
  std::uint64_t window = 0;

  OnScreen(const char* program, const wchar_t* title, int id) : appId(id) {
    game = std::make_unique<vemo::test::ChildProcess>(
        program, std::vector<std::string>{"DISPLAY=" + env.server.display(), "VEMO_DISPLAY=x11"});
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!window && Clock::now() < deadline) {
      HWND dialog = FindWindow(CDialog::kClassName, title);
      if (dialog && IsWindowVisible(dialog)) window = env.screen.WindowOf(dialog);
      if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  ~OnScreen() {
    CVemoCore::SendAppMsg(appId, 0, CORE_CMD_EXIT);
    game->WaitExit(std::chrono::seconds(10));
  }
  COLORREF Pixel(POINT at) {
    const std::uint32_t p = env.probe.At(at.x, at.y).value_or(0);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Taps and waits until the pixel is no longer `before`; the time it took in milliseconds.
  double TapUntilChanged(POINT tap, POINT probe, COLORREF before) {
    const auto start = Clock::now();
    env.screen.Click(tap.x, tap.y);
    while (Clock::now() - start < std::chrono::seconds(5) && Pixel(probe) == before) {
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
};

// Two cannons selected in turn: the frame of the one tapped appears.
void BM_XTapChessSelection(benchmark::State& state) {
  OnScreen s(HANBORA_PROGRAM, L"CHE", APP_ID_CHESS);
  if (!s.window) {
    state.SkipWithError("Hanbora did not start");
    return;
  }
  int turn = 0;
  for (auto _ : state) {
    const int x = turn++ % 2 ? 8 : 2;
    const POINT c{80 + 46 * (x - 1) + 24, 10 + 46 * 7 + 22};
    const POINT frame{c.x - 18, c.y - 16};  // the selection's green bracket
    state.PauseTiming();
    const COLORREF before = s.Pixel(frame);
    state.ResumeTiming();
    state.SetIterationTime(s.TapUntilChanged(c, frame, before) / 1000.0);
  }
}
BENCHMARK(BM_XTapChessSelection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A disc placed at (3, 4), then the game started again outside the timing.
void BM_XTapReversiDisc(benchmark::State& state) {
  OnScreen s(FLIPORA_PROGRAM, L"FLP", APP_ID_REVERSI);
  if (!s.window) {
    state.SkipWithError("Flipora did not start");
    return;
  }
  const RECT cell = vemo::flipora::CellRect(2, 3);
  const POINT c{vemo::flipora::kBoardRect.left + (cell.left + cell.right) / 2,
                vemo::flipora::kBoardRect.top + (cell.top + cell.bottom) / 2};
  for (auto _ : state) {
    state.PauseTiming();
    const COLORREF before = s.Pixel(c);
    state.ResumeTiming();
    state.SetIterationTime(s.TapUntilChanged(c, c, before) / 1000.0);
    state.PauseTiming();
    s.env.screen.Key(s.window, "0");  // New
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_XTapReversiDisc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
