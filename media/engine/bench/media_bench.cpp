// (a) A play request to the first audio buffer at a synced fake sink, and a resume to 2:00.
// (b) Reading the tags of 2,000 files (in the skin's code page and in 936), beside TagLib.
// (c) Loading and saving a list of 10,000 files, a Last.list of 10,000 stored paths to tagged
// files, and beside them a literal list walk's duplicate test.
#include <media_engine/audio_engine.h>
#include <media_engine/graph_player.h>
#include <media_engine/play_list_file.h>

#include "media_maker.h"

#include <base/atomic_file.h>
#include <base/strings.h>
#include <support/scoped_session.h>
#include <win/queue.h>
#include <win/window.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#ifdef HAVE_TAGLIB
#include <taglib/fileref.h>
#include <taglib/tag.h>
#endif

namespace {

using vemo::test::MediaKind;

// Nanoseconds on CLOCK_MONOTONIC. The start times taken here are subtracted from
// FirstAudioBufferTime, so both must stay on the same clock. The cast comes before the
// multiplication, so the seconds are scaled in 64 bits even where time_t is narrower.
std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// One session, sinks and media for the whole program.
struct Bench {
  Bench() {
    ::setenv("VEMO_DISPLAY", "headless", 1);
    ::setenv("VEMO_AUDIO_SINK", "fakesink sync=true", 1);
    ::setenv("VEMO_VIDEO_SINK", "fakesink sync=true", 1);
    // The session comes after the sink variables, so its set-up already finds them, and before the
    // media, whose folder lies under its root.
    session = std::make_unique<vemo::test::ScopedSession>();
    media = session->Root() / "media";
    std::filesystem::create_directories(media);
    vemo::test::MakeMedia(MediaKind::Mp3, media / "a.mp3", 2.0);
    vemo::test::MakeMedia(MediaKind::Wma, media / "a.wma", 2.0);
    vemo::test::MakeMedia(MediaKind::Mp4, media / "a.mp4", 2.0);
    vemo::test::MakeMedia(MediaKind::Wmv, media / "a.wmv", 2.0);
    // At 130 seconds this file is long enough for the resume to 120; the 2-second clips would end
    // far before that point.
    vemo::test::MakeMedia(MediaKind::Mp3, media / "long.mp3", 130.0);
  }
  std::wstring Path(const char* name) const { return vemo::Utf8ToWide((media / name).string()); }
  std::unique_ptr<vemo::test::ScopedSession> session;
  std::filesystem::path media;
};

// The first call makes the session and all the media. The benchmarks call this ahead of their
// timed loops, so that work stays out of the measured times.
Bench& Shared() {
  static Bench bench;
  return bench;
}

// Gives the engine real filter graphs but drops its timers, posts and messages. Nothing is
// therefore started by a delayed timer: a benchmark has to call StartTrack itself, and the start
// delay is not part of the result.
class GraphHost final : public IAudioEngineHost {
 public:
  // The 100 seconds added put even a very small tick count far beyond the engine's debounce of
  // 1000 ms, which begins with a last start of 0.
  DWORD TickCount() override { return ::GetTickCount() + 100000; }
  void SetTimer(HWND, UINT_PTR, UINT) override {}
  void KillTimer(HWND, UINT_PTR) override {}
  void PostMessage(HWND, UINT, WPARAM, LPARAM) override {}
  void PublishMediaInfo(const unsigned char*, std::size_t) override {}
  void ShowInfo(const wchar_t*, const wchar_t*) override {}
  std::wstring GetText(int) override { return L""; }
  std::unique_ptr<vemo::media::IMediaGraph> CreateGraph() override {
    auto graph = vemo::media::FilterGraph::Create();
    // The engine owns the graph; this is only a view of the newest one. Read it after StartTrack,
    // because a new graph replaces it, and not once the engine has let the graph go.
    last = graph.get();
    return graph;
  }
  vemo::media::FilterGraph* last = nullptr;
};

// Polls every 200 microseconds for up to 10 seconds. The value returned is the time the graph
// noted for the buffer, not the time the poll saw it, so the sleep adds nothing to the
// measurement. A null graph, like a silent one, ends in nullopt after the full wait.
std::optional<std::int64_t> WaitFirstBuffer(const vemo::media::FilterGraph* graph) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (graph != nullptr) {
      if (auto first = graph->FirstAudioBufferTime()) return first;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::nullopt;
}

// Medians are what the targets speak of; Google Benchmark gives means of manual times.
struct Times {
  std::vector<double> ms;
  // Takes nanoseconds and hands them on in two units: 2,500,000 ns becomes 0.0025 s for the
  // benchmark's manual time and 2.5 ms for the median.
  void Add(benchmark::State& state, std::int64_t nanoseconds) {
    state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
    ms.push_back(static_cast<double>(nanoseconds) / 1e6);
  }
  void Report(benchmark::State& state) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    // For an even count this is the upper of the two middle values: with 20 times it is ms[10],
    // the eleventh smallest. The sort above is what makes this index the median and back() the
    // maximum.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
  }
};

// Loads one track and times each start from just before StartTrack to the first audio buffer. The
// engine is made once, outside the loop, so its construction is not measured. A resume of 0 means
// a start from the beginning.
void StartTrackToFirstBuffer(benchmark::State& state, const char* name, int resume) {
  Bench& bench = Shared();
  GraphHost host;
  CAudioEngine engine(host, vemo::Utf8ToWide((bench.session->Root() / "Audio").string()).c_str());
  engine.AddFile(bench.Path(name).c_str());
  Times times;
  for (auto _ : state) {
    engine.SelectTrack(0);
    // Set again before every StartTrack, so that no round depends on what the one before it left
    // behind.
    engine.SetResumePosition(resume);
    const std::int64_t start = MonotonicNs();
    engine.StartTrack();
    const auto first = WaitFirstBuffer(host.last);
    if (!first) {
      state.SkipWithError("no audio buffer");
      break;
    }
    times.Add(state, *first - start);
    // The first buffer alone does not prove the seek: a start from the beginning would also
    // deliver one, but with a position near 0 instead of at least 120.
    if (resume > 0 && engine.GetPosition() < resume) state.SkipWithError("the resume did not seek");
    engine.Stop();
  }
  times.Report(state);
}

void BM_StartTrackMp3(benchmark::State& state) { StartTrackToFirstBuffer(state, "a.mp3", 0); }
void BM_StartTrackWma(benchmark::State& state) { StartTrackToFirstBuffer(state, "a.wma", 0); }
void BM_ResumeTo2Minutes(benchmark::State& state) { StartTrackToFirstBuffer(state, "long.mp3", 120); }
// With manual time only the values given to SetIterationTime count, so waiting, checking and Stop
// stay outside. The fixed number of rounds also fixes how many samples the median rests on.
BENCHMARK(BM_StartTrackMp3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartTrackWma)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ResumeTo2Minutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

LRESULT QuietProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, message, wparam, lparam);
}

// Times the video player from LoadFile to the first audio buffer. There is no call to Run:
// LoadFile alone has to get the sound to the sink. One player serves all rounds, so each later
// load replaces the file of the round before.
void LoadFileToFirstBuffer(benchmark::State& state, const char* name) {
  Bench& bench = Shared();
  WNDCLASS wc;
  wc.lpfnWndProc = QuietProc;
  wc.lpszClassName = L"MediaBench";
  RegisterClass(&wc);
  HWND notify = CreateWindow(L"MediaBench", L"n", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND video =
      CreateWindow(L"MediaBench", L"v", WS_POPUP | WS_VISIBLE, 0, 0, 800, 394, nullptr, nullptr, nullptr, nullptr);
  CGraphPlayer player;
  player.SetWindows(video, notify);
  const std::wstring path = bench.Path(name);
  Times times;
  for (auto _ : state) {
    const std::int64_t start = MonotonicNs();
    if (FAILED(player.LoadFile(path.c_str()))) {
      state.SkipWithError("LoadFile failed");
      break;
    }
    const auto first = WaitFirstBuffer(player.Graph());
    if (!first) {
      state.SkipWithError("no audio buffer");
      break;
    }
    times.Add(state, *first - start);
    // The player reports to its notify window by posted messages. They are taken out after the
    // time is noted, so they neither pile up over the rounds nor count in the result.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  times.Report(state);
  DestroyWindow(video);
  DestroyWindow(notify);
}

void BM_LoadFileMp4(benchmark::State& state) { LoadFileToFirstBuffer(state, "a.mp4"); }
void BM_LoadFileWmv(benchmark::State& state) { LoadFileToFirstBuffer(state, "a.wmv"); }
BENCHMARK(BM_LoadFileMp4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LoadFileWmv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// 1,000 MP3 files with an ID3 tag and 1,000 WMA files with a description.
const std::vector<std::wstring>& TagFiles() {
  static const std::vector<std::wstring> files = [] {
    Bench& bench = Shared();
    const auto folder = bench.session->Root() / "tags";
    std::filesystem::create_directories(folder);
    const auto mp3 = bench.media / "a.mp3";
    // Appends the 128-byte tag to the shared a.mp3 itself, so this must happen only once, which
    // the static list ensures. The temporary stream closes at the end of the statement, so the tag
    // is in the file before the copies are made.
    std::ofstream(mp3, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(vemo::test::Id3v1Block("Bench Title", "Bench Artist").data()), 128);
    std::vector<std::wstring> list;
    // Both kinds alternate: 0.mp3, 0.wma, 1.mp3 and so on, 1000 times 2 files. The benchmarks
    // check for exactly these 2000.
    for (int i = 0; i < 1000; ++i) {
      for (const char* ext : {".mp3", ".wma"}) {
        const auto target = folder / (std::to_string(i) + ext);
        std::filesystem::copy_file(bench.media / (std::string("a") + ext), target,
                                   std::filesystem::copy_options::overwrite_existing);
        list.push_back(vemo::Utf8ToWide(target.string()));
      }
    }
    return list;
  }();
  return files;
}

// Code page 0 reads the tag text as the skin's language says; 936 as for a Chinese screen.
void GetTrackInfo2000(benchmark::State& state, UINT codePage) {
  const auto& files = TagFiles();
  for (auto _ : state) {
    // As the engine reads a batch: the skin is asked once.
    TagContext context = TagContext::Current();
    // Only the code page is replaced; whatever else the context holds stays as the skin gave it.
    if (codePage != 0) context.code_page = codePage;
    int added = 0;
    for (const auto& path : files) {
      TRACK_INFO info;
      // The results are summed, so the check for 2000 holds only if each file counts as 1.
      added += GetTrackInfo(path.c_str(), info, context);
    }
    if (added != 2000) state.SkipWithError("a file was refused");
  }
}

void BM_GetTrackInfo2000(benchmark::State& state) { GetTrackInfo2000(state, 0); }
void BM_GetTrackInfo2000Cp936(benchmark::State& state) { GetTrackInfo2000(state, 936); }
BENCHMARK(BM_GetTrackInfo2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetTrackInfo2000Cp936)->Unit(benchmark::kMillisecond);

// The same files as host paths, for the readers that take those.
std::vector<std::string> TagFileHostPaths() {
  std::vector<std::string> paths;
  for (const auto& path : TagFiles()) paths.push_back(vemo::WideToUtf8(path));
  return paths;
}

// The floor of this machine's file calls: a plain stdio reader that opens each file and reads its
// last 128 bytes, parsing nothing. Tag reading is judged beside it, as its cost is mostly the
// kernel's.
void BM_PlainStdioTail2000(benchmark::State& state) {
  const std::vector<std::string> paths = TagFileHostPaths();
  for (auto _ : state) {
    int read = 0;
    for (const auto& path : paths) {
      std::FILE* file = std::fopen(path.c_str(), "rb");
      if (file == nullptr) continue;
      char tail[128];
      // A file shorter than 128 bytes fails at the seek and a short read fails the size test.
      // Neither is counted, nor is a file that did not open, so the total then misses 2000 and the
      // run is reported as failed.
      if (std::fseek(file, -128, SEEK_END) == 0 && std::fread(tail, 1, sizeof tail, file) == sizeof tail) ++read;
      benchmark::DoNotOptimize(tail);
      std::fclose(file);
    }
    if (read != 2000) state.SkipWithError("a file could not be read");
  }
}
BENCHMARK(BM_PlainStdioTail2000)->Unit(benchmark::kMillisecond);

#ifdef HAVE_TAGLIB
void BM_TagLib2000(benchmark::State& state) {
  const std::vector<std::string> paths = TagFileHostPaths();
  for (auto _ : state) {
    int read = 0;
    for (const auto& path : paths) {
      // The false turns off the reading of audio properties such as length and bit rate, so that
      // the comparison is about tags alone.
      TagLib::FileRef file(path.c_str(), false);
      if (!file.isNull() && file.tag() != nullptr) {
        benchmark::DoNotOptimize(file.tag()->title());
        benchmark::DoNotOptimize(file.tag()->artist());
        ++read;
      }
    }
    if (read != 2000) state.SkipWithError("TagLib refused a file");
  }
}
BENCHMARK(BM_TagLib2000)->Unit(benchmark::kMillisecond);
#endif

// 10,000 existing files and their list.
struct BigList {
  std::vector<std::wstring> paths;
  std::wstring list;
  std::wstring folder;
};

const BigList& Big() {
  static const BigList big = [] {
    Bench& bench = Shared();
    BigList made;
    const auto folder = bench.session->Root() / "big";
    std::filesystem::create_directories(folder);
    // 700 bytes of 'x' carry no tag, so this list shows the cost of loading untagged files, in
    // contrast to Tagged.
    const std::string body(700, 'x');
    for (int i = 0; i < 10000; ++i) {
      const auto path = folder / ("Track " + std::to_string(i) + ".mp3");
      std::ofstream(path, std::ios::binary) << body;
      made.paths.push_back(vemo::Utf8ToWide(path.string()));
    }
    made.list = vemo::Utf8ToWide((folder / "big.lst").string());
    vemo::SaveFileAtomically(folder / "big.lst", EncodePlayList(made.paths, 0, 0, 0));
    made.folder = vemo::Utf8ToWide((bench.session->Root() / "Audio").string());
    return made;
  }();
  return big;
}

// Each round makes a new engine, so its construction and destruction are in the time. A kept
// engine would still hold the 10,000 paths, and the later rounds would measure little but the
// refusal of duplicates. Callers build the files in the argument, before the loop starts.
void LoadListOf10000(benchmark::State& state, const BigList& big) {
  GraphHost host;
  for (auto _ : state) {
    CAudioEngine engine(host, big.folder.c_str());
    engine.LoadPlayList(big.list.c_str());
    if (engine.GetCount() != 10000) state.SkipWithError("not every file was added");
  }
}

void BM_LoadPlayList10000(benchmark::State& state) { LoadListOf10000(state, Big()); }
BENCHMARK(BM_LoadPlayList10000)->Unit(benchmark::kMillisecond);

// The player's own list at start: 10,000 virtual paths (\Music\t<n>.mp3) of tagged MP3 files.
const BigList& Tagged() {
  static const BigList tagged = [] {
    Bench& bench = Shared();
    BigList made;
    const auto folder = bench.session->Root() / "Music";
    std::filesystem::create_directories(folder);
    const auto first = folder / "t0.mp3";
    {
      // The block closes the stream at its end, so the complete file of 4000 + 128 bytes is
      // written before anything links to it or reads it.
      std::ofstream out(first, std::ios::binary);
      out << std::string(4000, 'x');
      const auto tag = vemo::test::Id3v1Block("Tagged Title", "Tagged Artist");
      out.write(reinterpret_cast<const char*>(tag.data()), static_cast<std::streamsize>(tag.size()));
    }
    for (int i = 0; i < 10000; ++i) {
      const std::wstring name = L"t" + std::to_wstring(i) + L".mp3";
      // All 10,000 names share the data of t0.mp3, which saves writing it again. Index 0 is
      // skipped because that name already exists and linking onto it would throw. The names
      // differ, so a duplicate test by path keeps them all.
      if (i > 0) std::filesystem::create_hard_link(first, folder / name);
      // The list stores the virtual form, such as \Music\t17.mp3, while the file lies in Music
      // under the session's root; loading therefore includes turning one into the other.
      made.paths.push_back(L"\\Music\\" + name);
    }
    made.folder = vemo::Utf8ToWide((bench.session->Root() / "Audio").string());
    made.list = made.folder + L"/Last.list";
    std::filesystem::create_directories(bench.session->Root() / "Audio");
    // The stored index 5000 points at the middle of the list; the resume seconds and the play mode
    // are 0.
    vemo::SaveFileAtomically(bench.session->Root() / "Audio" / "Last.list", EncodePlayList(made.paths, 5000, 0, 0));
    return made;
  }();
  return tagged;
}

// The list is the engine's Last.list.
void BM_LoadLastListTagged10000(benchmark::State& state) { LoadListOf10000(state, Tagged()); }
BENCHMARK(BM_LoadLastListTagged10000)->Unit(benchmark::kMillisecond);

void BM_SavePlayList10000(benchmark::State& state) {
  const BigList& big = Big();
  GraphHost host;
  CAudioEngine engine(host, big.folder.c_str());
  // The list is loaded once outside the loop, so only saving is timed. The rounds share one
  // target: after the first they replace an existing file.
  engine.LoadPlayList(big.list.c_str());
  const std::wstring target = big.folder + L"/saved.list";
  for (auto _ : state) {
    if (!engine.SavePlayList(target.c_str(), 5, 10, 0)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SavePlayList10000)->Unit(benchmark::kMillisecond);

// What a list walk spends on its duplicate test alone: each new path compared, without regard
// to case, with every path already in the list.
void BM_LiteralListWalkDuplicates10000(benchmark::State& state) {
  const BigList& big = Big();
  for (auto _ : state) {
    std::vector<std::wstring> list;
    for (const auto& path : big.paths) {
      bool found = false;
      for (const auto& known : list) {
        if (vemo::EqualsNoCase(known, path)) {
          found = true;
          break;
        }
      }
      if (!found) list.push_back(path);
    }
    benchmark::DoNotOptimize(list.size());
  }
}
// One round is enough for a walk of almost 50 million comparisons; more would only lengthen the
// run.
BENCHMARK(BM_LiteralListWalkDuplicates10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
