// Code 27 to the first video frame at the sink: the screen on the headless display with the real
// player, a fake video sink and a 640 x 480 video. The load runs when the program's 100 ms timer
// fires; the time measured runs from there until the graph has reached playing, which it reaches
// only once the sink holds its first frame.
#include <base/archive.h>
#include <core/core_cmd.h>
#include <mfc/wnd.h>
#include <support/scoped_session.h>
#include <win/queue.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "cinevo_dlg.h"
#include "layout.h"
#include "media_maker.h"

namespace {

namespace fs = std::filesystem;
using namespace vemo::cinevo;

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void BM_CodeToFirstFrame(benchmark::State& state) {
  vemo::test::ScopedSession session;
  ::setenv("VEMO_DISPLAY", "headless", 1);
  ::setenv("VEMO_VIDEO_SINK", "fakesink sync=true", 1);
  ::setenv("VEMO_AUDIO_SINK", "fakesink sync=true", 1);
  const fs::path video = session.HostPath("Films/v.mp4");
  fs::create_directories(video.parent_path());
  if (!vemo::test::CopyMedia(vemo::test::MediaKind::Mp4, video, 10.0)) {
    state.SkipWithError("GStreamer could not make a video");
    return;
  }
  vemo::ArchiveWriter writer;
  writer.WriteString(L"Vemo Play List Version 1.3");
  writer.WriteString(L"\\Films\\v.mp4");
  writer.WriteString(L"_end_of_playlist_");
  const auto& bytes = writer.Bytes();
  const std::string list(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  CCinevoDlg dialog;
  dialog.Create(kTemplate, nullptr);
  Pump();
  for (auto _ : state) {
    session.WriteFile("NAND Flash/Video/Video.list", list);
    const auto start = std::chrono::steady_clock::now();
    dialog.LoadVideoPlayList();
    while (dialog.Controller().Player().GetState() != 2 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      Pump();
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    dialog.Controller().Player().Stop();
  }
  dialog.DestroyWindow();
}
BENCHMARK(BM_CodeToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
