// Messages between two processes: one-way post latency, sustained posting with order checked,
// and the SendMessage round trip.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <win/win.h>

namespace {

// A forked child process owns the window under test, and the three benchmarks drive it from the
// parent through the one shared Peer. Pings and flood-end markers carry the parent's window in
// wParam, so PeerProc can post its answer there and WaitFor can pick it out of the parent's queue.
// Sums and the median come back as the SendMessage result instead. The child's counters outlive a
// single benchmark run, so a new run has to clear them or continue from them.
constexpr UINT kPing = WM_USER + 1;  // lParam: send time in ns; answered with kPong to wParam
constexpr UINT kPong = WM_USER + 2;
constexpr UINT kFlood = WM_USER + 3;     // wParam: sequence number
constexpr UINT kFloodEnd = WM_USER + 4;  // answered with kFloodDone(in order so far, count) to wParam
constexpr UINT kFloodDone = WM_USER + 5;
constexpr UINT kAdd = WM_USER + 6;
constexpr UINT kMedian = WM_USER + 7;  // returns the median ping latency in ns and forgets the samples

// The monotonic clock is common to both processes, so the child can subtract a time taken in the
// parent.
std::int64_t NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::vector<std::int64_t> g_latencies;
WPARAM g_expected = 0;
// Never set back to true: one gap marks every later answer too.
bool g_in_order = true;
WPARAM g_flooded = 0;

LRESULT PeerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case kPing:
      g_latencies.push_back(NowNs() - lparam);
      PostMessage(reinterpret_cast<HWND>(wparam), kPong, 0, 0);
      return 0;
    case kFlood:
      if (wparam != g_expected) g_in_order = false;
      // Resumes from the number received: if 7 arrives when 5 is due, the next expected is 8.
      g_expected = wparam + 1;
      ++g_flooded;
      return 0;
    case kFloodEnd:
      PostMessage(reinterpret_cast<HWND>(wparam), kFloodDone, g_in_order ? 1 : 0, static_cast<LPARAM>(g_flooded));
      return 0;
    case kAdd: return static_cast<LRESULT>(wparam) + lparam;
    case kMedian: {
      if (g_latencies.empty()) return 0;
      // With four samples this picks index 2, the upper of the two middle values.
      std::nth_element(g_latencies.begin(), g_latencies.begin() + g_latencies.size() / 2, g_latencies.end());
      const LRESULT median = g_latencies[g_latencies.size() / 2];
      g_latencies.clear();
      return median;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

HWND MakeWindow(const wchar_t* cls) {
  WNDCLASS wc;
  wc.lpfnWndProc = PeerProc;
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  return CreateWindowEx(0, cls, cls, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// The other process, with its window, for the life of the benchmark program.
class Peer {
 public:
  Peer() {
    char pattern[] = "/tmp/vemo-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    ::setenv("VEMO_SESSION", "bench", 1);
    RegisterWindowMessage(L"keep the registry");
    pid_ = ::fork();
    // The child stays in this branch until WM_QUIT; _exit then skips the exit handlers and static
    // destructors inherited from the parent.
    if (pid_ == 0) {
      MakeWindow(L"BenchPeer");
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      ::_exit(0);
    }
    while (!(window_ = FindWindow(L"BenchPeer", nullptr))) ::usleep(1000);
    // Created after the fork, so the answers reach the parent's queue.
    mine_ = MakeWindow(L"BenchHome");
  }
  ~Peer() {
    // Default handling of WM_CLOSE destroys the window, and WM_DESTROY ends the child's loop. The
    // folder is removed only once the child has exited.
    PostMessage(window_, WM_CLOSE, 0, 0);
    ::waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  HWND window() const { return window_; }
  HWND mine() const { return mine_; }

  static Peer& Get() {
    static Peer peer;
    return peer;
  }

 private:
  std::string dir_;
  pid_t pid_ = 0;
  HWND window_ = nullptr;
  HWND mine_ = nullptr;
};

// Returns the wanted message undispatched and dispatches others meanwhile; on WM_QUIT it returns
// that message instead.
MSG WaitFor(UINT message) {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == message) return msg;
    DispatchMessage(&msg);
  }
  return msg;
}

void BM_PostLatency(benchmark::State& state) {
  Peer& peer = Peer::Get();
  for (auto _ : state) {
    // Only one ping is in flight at a time, so the latency includes no backlog.
    PostMessage(peer.window(), kPing, reinterpret_cast<WPARAM>(peer.mine()), static_cast<LPARAM>(NowNs()));
    WaitFor(kPong);
  }
  state.counters["post_median_us"] = static_cast<double>(SendMessage(peer.window(), kMedian, 0, 0)) / 1000.0;
}
// Real time, because much of the work happens in the other process.
BENCHMARK(BM_PostLatency)->UseRealTime()->MinTime(2.0);

void BM_PostThroughput(benchmark::State& state) {
  Peer& peer = Peer::Get();
  constexpr int kBatch = 20000;
  WPARAM sequence = 0;
  bool in_order = true;
  std::int64_t posted = 0;
  SendMessage(peer.window(), kFloodEnd, reinterpret_cast<WPARAM>(peer.mine()), 0);
  const MSG start = WaitFor(kFloodDone);
  sequence = static_cast<WPARAM>(start.lParam);  // continue where an earlier run left off
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      if (!PostMessage(peer.window(), kFlood, sequence++, 0)) state.SkipWithError("post failed");
    }
    posted += kBatch;
    // Queued behind the batch, so its answer shows the batch has been drained.
    PostMessage(peer.window(), kFloodEnd, reinterpret_cast<WPARAM>(peer.mine()), 0);
    const MSG done = WaitFor(kFloodDone);
    // The count catches a loss at the tail, which the order flag misses: 19999 received of 20000
    // can still be in order.
    in_order = in_order && done.wParam == 1 && static_cast<WPARAM>(done.lParam) == sequence;
  }
  if (!in_order) state.SkipWithError("messages arrived out of order or were lost");
  state.SetItemsProcessed(posted);
}
BENCHMARK(BM_PostThroughput)->UseRealTime()->MinTime(2.0);

void BM_SendRoundTrip(benchmark::State& state) {
  Peer& peer = Peer::Get();
  LRESULT sum = 0;
  for (auto _ : state) sum += SendMessage(peer.window(), kAdd, 1, 2);
  if (sum != 3 * static_cast<LRESULT>(state.iterations())) state.SkipWithError("wrong results");
}
BENCHMARK(BM_SendRoundTrip)->UseRealTime()->MinTime(2.0);

}  // namespace
