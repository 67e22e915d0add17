// Sonelda's start with a 10,000-entry Last.list until its rows are drawn and the first track
// plays (status 3), the program's own 500 ms start delay included. Each run is a fresh process.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <media_engine/play_list_file.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/skin_home.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "layout.h"
#include "media_maker.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Measures from just before the player process is started until it reports the playing status. The
// music, the list's bytes and the skin are prepared once, outside the measured time.
void BM_StartWithLongList(benchmark::State& state) {
  vemo::test::ScopedSession session;
  const fs::path music = session.HostPath("Music");
  fs::create_directories(music);
  if (!vemo::test::CopyMedia(vemo::test::MediaKind::Mp3, music / "t0.mp3", 5.0)) {
    state.SkipWithError("GStreamer could not make an MP3");
    return;
  }
  std::vector<std::wstring> paths;
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "t" + std::to_string(i) + ".mp3";
    // The other 9,999 names are hard links to the one MP3, so each entry has a real file without
    // 10,000 copies being made.
    if (i > 0) fs::create_hard_link(music / "t0.mp3", music / name);
    paths.push_back(L"\\Music\\" + std::wstring(name.begin(), name.end()));
  }
  const auto bytes = EncodePlayList(paths, 5000, 0, 0);
  const fs::path list = session.HostPath("NAND Flash/Audio/Last.list");
  fs::create_directories(list.parent_path());
  vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, session.HostPath("Vemo"));

  // The time until the window is registered (process start and screen set-up), for comparison.
  double windowMs = 0;
  for (auto _ : state) {
    // Written anew for each run, so that all start from the same list whatever the last player
    // left there. The temporary stream closes at the end of this statement, before the child
    // starts.
    std::ofstream(list, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto start = std::chrono::steady_clock::now();
    vemo::test::ChildProcess player(SONELDA_PROGRAM, {"VEMO_DISPLAY=headless", "VEMO_AUDIO_SINK=fakesink sync=true"});
    double windowSeconds = 0;
    while (CVemoCore::GetAppStatus(APP_ID_AUDIO_PLAYER) != vemo::sonelda::kStatusPlaying &&
           std::chrono::steady_clock::now() - start < 30s) {
      // Zero means the window has not been seen yet, so only its first sighting is timed.
      if (windowSeconds == 0 && CVemoCore::GetAppMainWnd(APP_ID_AUDIO_PLAYER) != nullptr) {
        windowSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      // The short sleep keeps the polling from taking processor time from the player, at the cost
      // of about 2 ms of precision.
      std::this_thread::sleep_for(2ms);
    }
    windowMs += windowSeconds * 1000;
    // Taken before the exit command, so shutting down does not count.
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    CVemoCore::SendAppMsg(APP_ID_AUDIO_PLAYER, 0, CORE_CMD_EXIT);
    // Waiting here keeps the old player from overlapping the next run, which looks for the same
    // program's status and window.
    player.WaitExit(30s);
  }
  state.counters["window_ms"] = windowMs / static_cast<double>(state.iterations());
}
// Manual time makes the value given to SetIterationTime the result, and the fixed count limits the
// benchmark to five process starts.
BENCHMARK(BM_StartWithLongList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
