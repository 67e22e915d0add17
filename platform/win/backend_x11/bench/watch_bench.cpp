// What the X connection's watch costs while the display lives: full-window repaints presented to a
// private X server, every one a round trip on the socket the watch polls, with the watch's thread's
// wake-ups over the whole run counted beside them.
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <support/scoped_session.h>
#include <support/xvfb.h>
#include <win/backend.h>
#include <win/headless.h>
#include <win/queue.h>
#include <win/window.h>
#include <win_x11/display.h>

#include "connection_watch.h"

namespace {

// Times the watch's thread was switched in so far (it runs only after a switch), or -1 when this
// process has no such thread.
long WatchSwitches() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return -1;
  long switches = -1;
  while (const dirent* entry = ::readdir(tasks)) {
    const std::string task = std::string("/proc/self/task/") + entry->d_name;
    std::string name;
    std::getline(std::ifstream(task + "/comm"), name);
    if (name != vemo::win::x11::kConnectionWatchThreadName) continue;
    std::ifstream status(task + "/status");
    switches = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        switches += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
    }
  }
  ::closedir(tasks);
  return switches;
}

void BM_RepaintWhileWatched(benchmark::State& state) {
  vemo::test::ScopedSession session;
  vemo::test::Xvfb server;
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("VEMO_DISPLAY", "x11", 1);
  if (server.display().empty() || !vemo::win::InstallDisplayBackend()) {
    state.SkipWithError("no Xvfb");
    for (auto _ : state) {
    }
    return;
  }
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"WatchBench";
  RegisterClass(&wc);
  const HWND window = CreateWindowEx(0, L"WatchBench", L"Watched", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr,
                                     nullptr, nullptr, nullptr);
  UpdateWindow(window);
  const long before = WatchSwitches();
  for (auto _ : state) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  const long after = WatchSwitches();
  if (before < 0 || after < 0) state.SkipWithError("no watch thread");
  state.counters["watch_wakeups"] = static_cast<double>(after - before);
  DestroyWindow(window);
  // Back to headless before the server goes, or the watch would rightly report the display lost.
  vemo::win::InstallBackend(std::make_unique<vemo::win::HeadlessBackend>());
}
BENCHMARK(BM_RepaintWhileWatched)->Unit(benchmark::kMicrosecond);

}  // namespace
