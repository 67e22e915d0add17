// Manager as a real process: from its start until the home screen is painted (headless, and on a
// private X server when Xvfb is there), and from a key the MCU sends until a program handles it.
// Each figure is measured per run; the median and the 99th percentile are reported as counters.
#include <benchmark/benchmark.h>
#include <core/vemocore.h>
#include <support/xvfb.h>

#include "manager/app/home_layout.h"
#include "mcusim/mcu_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vemo::manager {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

long long NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// A private root and session with the skin installed and the simulator as the MCU; removed afterwards.
class BenchSession {
 public:
  BenchSession() {
    std::string pattern = (fs::temp_directory_path() / "vemo-mgrbench-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    const fs::path vemo = base_ / "root" / "Vemo";
    fs::create_directories(vemo);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", vemo / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", vemo / "Strings", fs::copy_options::recursive);
    fs::create_directories(base_ / "run");
    fs::permissions(base_ / "run", fs::perms::owner_all);
    std::ofstream(base_ / "mountinfo").flush();
    Set("VEMO_ROOT", (base_ / "root").string());
    Set("XDG_RUNTIME_DIR", (base_ / "run").string());
    Set("VEMO_SESSION", "mgrbench" + std::to_string(::getpid()));
    Set("VEMO_MOUNTINFO", (base_ / "mountinfo").string());
    Set("VEMO_MEDIA_DIRS", (base_ / "media").string());
    mcu_.SetReplies(true);
    Set("VEMO_COM2", mcu_.DevicePath());
  }
  ~BenchSession() { fs::remove_all(base_); }
  BenchSession(const BenchSession&) = delete;
  BenchSession& operator=(const BenchSession&) = delete;

  const fs::path& Base() const { return base_; }
  mcusim::McuSimulator& Mcu() { return mcu_; }
  static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

 private:
  fs::path base_;
  mcusim::McuSimulator mcu_;
};

// A started program whose standard output the benchmark reads; ended when the object goes.
class Program {
 public:
  Program(const std::string& path, std::vector<std::string> args) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      std::vector<char*> argv{const_cast<char*>(path.c_str())};
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(path.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  // A program still running is asked to end as a user's session would end it, so that it clears its
  // entry in Core's registry for the next benchmark; only one that ignores that is killed.
  ~Program() {
    if (pid_ > 0 && !Wait(0ms)) {
      ::kill(pid_, SIGTERM);
      if (!Wait(5s)) {
        ::kill(pid_, SIGKILL);
        Wait(5s);
      }
    }
    if (out_ >= 0) ::close(out_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads the output until it holds `line`; false when the program ended or the time ran out.
  bool WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (text_.find(line) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{out_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(left)) <= 0) return false;
      char buffer[512];
      const ssize_t got = ::read(out_, buffer, sizeof buffer);
      if (got <= 0) return false;
      text_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }
  bool Wait(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      if (Clock::now() >= end) return false;
      std::this_thread::sleep_for(5ms);
    }
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string text_;
};

void ReportPercentiles(benchmark::State& state, std::vector<double> samples, const char* unit) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) {
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
  };
  state.counters[std::string("median_") + unit] = at(0.5);
  state.counters[std::string("p99_") + unit] = at(0.99);
  state.counters[std::string("max_") + unit] = samples.back();
}

// The one session of the whole run. Core in this process binds to the first session it is used in and
// keeps it, as every program of a session does; a session per benchmark would leave the later ones
// telling an ended Manager to exit, or waiting for a program that registered in another session.
BenchSession& Session() {
  static BenchSession session;
  return session;
}

// Waits until `done` holds; false when the limit passes first.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Fork and exec to the first complete paint of the home screen; Manager is ended (code 2) outside the
// timed part.
void MeasureStart(benchmark::State& state) {
  Session();
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    Program manager(MANAGER_PROGRAM, {});
    if (!manager.WaitForLine(kHomePaintedLine, 30s)) {
      state.SkipWithError("Manager did not paint its home screen");
      break;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    samples.push_back(took.count() * 1000.0);
    CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
    if (!manager.Wait(15s)) {
      state.SkipWithError("Manager did not end on CORE_CMD_EXIT");
      break;
    }
  }
  ReportPercentiles(state, samples, "ms");
}

void BM_StartToHomePaintedHeadless(benchmark::State& state) {
  BenchSession::Set("VEMO_DISPLAY", "headless");
  MeasureStart(state);
  ::unsetenv("VEMO_DISPLAY");
}
BENCHMARK(BM_StartToHomePaintedHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartToHomePaintedOnX(benchmark::State& state) {
  test::Xvfb server;
  if (server.display().empty()) {
    state.SkipWithError("no Xvfb");
    for (auto _ : state) {
    }
    return;
  }
  const char* old = std::getenv("DISPLAY");
  const std::string saved = old ? old : "";
  BenchSession::Set("DISPLAY", server.display());
  BenchSession::Set("VEMO_DISPLAY", "x11");
  MeasureStart(state);
  ::unsetenv("VEMO_DISPLAY");
  if (old) {
    BenchSession::Set("DISPLAY", saved);
  } else {
    ::unsetenv("DISPLAY");
  }
}
BENCHMARK(BM_StartToHomePaintedOnX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// NEXT from the simulator's pseudo-terminal through Manager's link and routing to a registered
// program: from the write to the time the program logs the command. With `browsing`, Manager's
// browser is opened first (MP4, Cinevo not running) on a video folder of 20,000 files.
void MeasureKeys(benchmark::State& state, bool browsing) {
  BenchSession& session = Session();
  BenchSession::Set("VEMO_DISPLAY", "headless");
  const auto skip = [&state](const char* why) {
    state.SkipWithError(why);
    for (auto _ : state) {
    }
  };
  // The link opens 100 ms after the paint and asks for the version first; an earlier Manager of the
  // session has asked already.
  const std::size_t versionsAsked = session.Mcu().CountReceived("$R");
  Program manager(MANAGER_PROGRAM, {});
  if (!manager.WaitForLine(kHomePaintedLine, 30s)) return skip("Manager did not paint its home screen");
  if (!WaitUntil([&] { return session.Mcu().CountReceived("$R") > versionsAsked; }, 10s))
    return skip("Manager never opened its MCU link");
  const fs::path log = session.Base() / (browsing ? "stelmar-browsing.log" : "stelmar.log");
  Program stub(STUBAPP_PROGRAM, {"--id", "35", "--log", log.string()});
  if (!WaitUntil([] { return CVemoCore::GetAppMainWnd(35) != nullptr; }, 10s))
    return skip("the program never registered its window");

  if (browsing) {
    const fs::path videos = session.Base() / "root" / "NAND Flash" / "Videos";
    fs::create_directories(videos);
    for (int i = 0; i < 20000; ++i) std::ofstream(videos / ("clip " + std::to_string(i) + ".avi")) << "x";
    const wchar_t folder[] = L"\\NAND Flash\\Videos";
    CVemoCore::SetParam(L"video_path", PARAM_STRING, folder, sizeof folder);
    session.Mcu().SendKey("MP4");
  }

  std::vector<double> samples;
  std::size_t seen = 0;
  for (auto _ : state) {
    const long long sent = NowMicros();
    session.Mcu().SendKey("NEXT");
    long long handled = 0;
    const auto end = Clock::now() + 10s;
    while (handled == 0 && Clock::now() < end) {
      std::ifstream in(log);
      std::string line;
      std::size_t count = 0;
      while (std::getline(in, line)) {
        if (++count > seen) {
          std::istringstream(line) >> handled;
          seen = count;
          break;
        }
      }
      if (handled == 0) std::this_thread::sleep_for(200us);
    }
    if (handled == 0) {
      state.SkipWithError("the program never got the key");
      break;
    }
    const double took = static_cast<double>(handled - sent) / 1e6;
    state.SetIterationTime(took);
    samples.push_back(took * 1000.0);
  }
  ReportPercentiles(state, samples, "ms");
  CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
  manager.Wait(15s);
  ::unsetenv("VEMO_DISPLAY");
}
void BM_McuKeyToProgram(benchmark::State& state) { MeasureKeys(state, false); }
BENCHMARK(BM_McuKeyToProgram)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

void BM_McuKeyToProgramWhileBrowsing(benchmark::State& state) { MeasureKeys(state, true); }
BENCHMARK(BM_McuKeyToProgramWhileBrowsing)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
}  // namespace vemo::manager
