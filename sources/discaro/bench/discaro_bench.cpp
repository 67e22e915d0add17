// A "$C:" status line from the simulated MCU, through Manager's link and routing, to Discaro's redraw
// of the fields it changed (headless). Each run changes the seconds, so every line is a redraw.
#include <benchmark/benchmark.h>
#include <core/vemocore.h>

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
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The last argument makes setenv replace a value inherited from the caller's environment.
void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

// A private root and session with the skin installed and the simulator as the MCU; removed afterwards.
class BenchSession {
 public:
  // Must finish before any Program starts, because the child processes take these variables over
  // at the fork.
  BenchSession() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, not a literal.
    std::string pattern = (fs::temp_directory_path() / "vemo-discbench-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    const fs::path vemo = base_ / "root" / "Vemo";
    fs::create_directories(vemo);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", vemo / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", vemo / "Strings", fs::copy_options::recursive);
    fs::create_directories(base_ / "run");
    // A runtime directory is expected to be accessible to its owner only.
    fs::permissions(base_ / "run", fs::perms::owner_all);
    std::ofstream(base_ / "mountinfo").flush();
    Set("VEMO_ROOT", (base_ / "root").string());
    Set("XDG_RUNTIME_DIR", (base_ / "run").string());
    // The process id keeps the session name apart from that of another run at the same time.
    Set("VEMO_SESSION", "discbench" + std::to_string(::getpid()));
    Set("VEMO_MOUNTINFO", (base_ / "mountinfo").string());
    Set("VEMO_MEDIA_DIRS", (base_ / "media").string());
    Set("VEMO_DISPLAY", "headless");
    // Discaro prints its "drew" lines only when this is set, and the benchmark has nothing else to
    // wait for.
    Set("VEMO_LOG", "1");
    mcu_.SetReplies(true);
    Set("VEMO_COM2", mcu_.DevicePath());
  }
  // Programs are declared after the session in the benchmark, so they are destroyed first and no
  // longer use the directory when it is removed.
  ~BenchSession() { fs::remove_all(base_); }
  vemo::mcusim::McuSimulator& Mcu() { return mcu_; }

 private:
  fs::path base_;
  vemo::mcusim::McuSimulator mcu_;
};

// A started program whose output (both streams) the benchmark reads; ended when the object goes.
class Program {
 public:
  explicit Program(const std::string& path) {
    int fds[2];
    // On failure pid_ and out_ stay -1. The destructor then does nothing, and WaitForCount runs
    // into its time limit, as poll ignores a negative descriptor.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    // dup2 gives the child copies without the close-on-exec flag, so streams 1 and 2 survive execv
    // while the pipe's own descriptors close.
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
      ::execv(path.c_str(), argv);
      ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its write end, so read reports the end of output once the child's
    // copies are gone.
    out_ = fds[0];
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      // Allows up to 200 * 10 ms = 2 s for an orderly exit.
      for (int i = 0; i < 200 && ::waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) std::this_thread::sleep_for(10ms);
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  // How often `line` has appeared in the output, reading until it has appeared `count` times.
  bool WaitForCount(const std::string& line, std::size_t count, std::chrono::milliseconds limit) {
    // One deadline covers all the reads, so a program that keeps printing other lines cannot
    // extend the wait.
    const auto end = Clock::now() + limit;
    // text_ keeps all output read so far, so count is a total since the start, not a number of new
    // lines.
    while (Count(line) < count) {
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
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (auto at = text_.find(line); at != std::string::npos; at = text_.find(line, at + 1)) ++n;
    return n;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string text_;
};

// Manager has to be up before Discaro starts, since the status lines reach Discaro through it.
void BM_ChangerLineToRedraw(benchmark::State& state) {
  BenchSession session;
  Program manager(MANAGER_PROGRAM);
  if (!manager.WaitForCount(vemo::manager::kHomePaintedLine, 1, 30s)) {
    state.SkipWithError("Manager did not start");
    // After SkipWithError the loop ends without running its body.
    for (auto _ : state) {
    }
    return;
  }
  Program discaro(DISCARO_PROGRAM);
  // Started without a status word, Discaro sends the on code from its start timer. The wait gives
  // up after 30 s and the run goes on regardless.
  const auto on = Clock::now() + 30s;
  while (session.Mcu().CountReceived("$g+") == 0 && Clock::now() < on) std::this_thread::sleep_for(10ms);
  std::vector<double> samples;
  std::size_t drawn = 0;
  unsigned second = 0;
  for (auto _ : state) {
    // Counts from 1, and whole minutes carry over: 61 is sent as 1:01, the word 0x10104100.
    ++second;
    const auto start = Clock::now();
    // Disc 1, track 1, 0 minutes and a new second each time.
    session.Mcu().SendChangerStatus(0x10100000u | ((second % 60) << 8) | (((second / 60) % 60) << 14));
    if (!discaro.WaitForCount("Discaro: drew", ++drawn, 5s)) {
      state.SkipWithError("no redraw");
      break;
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    samples.push_back(took.count() * 1000.0);
  }
  // Without this check a run with no samples would index an empty vector below.
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  // With 200 samples this is element 100, the upper of the two middle ones.
  state.counters["median_ms"] = samples[samples.size() / 2];
  state.counters["max_ms"] = samples.back();
}

}  // namespace

// UseManualTime makes the library take the time given to SetIterationTime.
BENCHMARK(BM_ChangerLineToRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
