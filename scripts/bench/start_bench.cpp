// The installed system as the run command starts it: the build installed into a private root (the
// phone's Telephone.exe included), the start script run with --once and no display (its simulators
// and a private X server), and the time from the script's start until Manager has painted the home
// screen. The script's screenshot and its orderly end lie outside the timed part.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kHomePainted = "Manager: home painted";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A started command with its output in a file, its environment changed for it only.
class Command {
 public:
  Command(std::vector<std::string> argv, const fs::path& output, const std::vector<std::string>& unset) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      for (const auto& name : unset) ::unsetenv(name.c_str());
      std::vector<char*> args;
      for (auto& arg : argv) args.push_back(arg.data());
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
  }
  ~Command() {
    if (pid_ > 0 && !Wait(30s)) {
      ::kill(-pid_, SIGKILL);
      Wait(10s);
    }
  }
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // The exit code, -1 when it did not end in time or ended by a signal.
  int Wait(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(5ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

// The build installed once into a private root, as the run command installs it; removed afterwards.
class InstalledRoot {
 public:
  InstalledRoot() {
    std::string pattern = (fs::temp_directory_path() / "vemo-startbench-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    Command install({CMAKE_PROGRAM, "--install", BUILD_DIR, "--prefix", (Root() / "Vemo").string()},
                    base_ / "install.log", {});
    ok_ = install.Wait(120s) == 0;
    for (const char* folder : {"Audio", "Video", "Photo", "Other", "Profile"}) {
      fs::create_directories(Root() / "NAND FLASH" / folder);
    }
    fs::create_directories(Temp());
    ::setenv("VEMO_ROOT", Root().c_str(), 1);
    ::setenv("VEMO_SESSION", ("startbench" + std::to_string(::getpid())).c_str(), 1);
    ::setenv("TMPDIR", Temp().c_str(), 1);
    ::setenv("VEMO_SCREENSHOT", (base_ / "home.png").c_str(), 1);
  }
  ~InstalledRoot() { fs::remove_all(base_); }
  InstalledRoot(const InstalledRoot&) = delete;
  InstalledRoot& operator=(const InstalledRoot&) = delete;

  bool Ok() const { return ok_ && fs::exists(Root() / "Vemo" / "Telephone.exe"); }
  fs::path Root() const { return base_ / "root"; }
  // The start script's work folders go here, so that Manager's log can be watched.
  fs::path Temp() const { return base_ / "tmp"; }
  fs::path Log() const { return base_ / "start.log"; }

 private:
  fs::path base_;
  bool ok_ = false;
};

// Whether a work folder of the script holds Manager's line of the painted home screen.
bool HomePainted(const fs::path& temp) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(temp, error)) {
    if (ReadAll(entry.path() / "manager.log").find(kHomePainted) != std::string::npos) return true;
  }
  return false;
}

void BM_StartCommandToHomePainted(benchmark::State& state) {
  InstalledRoot root;
  if (!root.Ok()) {
    state.SkipWithError("the build could not be installed");
    for (auto _ : state) {
    }
    return;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    Command script({"bash", START_SCRIPT, "--once"}, root.Log(),
                   {"DISPLAY", "VEMO_DISPLAY", "VEMO_NESTED", "VEMO_COM2", "VEMO_COM4", "VEMO_COM5", "VEMO_COM6"});
    bool painted = false;
    while (!painted && Clock::now() - start < 30s) {
      painted = HomePainted(root.Temp());
      if (!painted) std::this_thread::sleep_for(500us);
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    if (!painted) {
      state.SkipWithError("the home screen was not painted");
      break;
    }
    state.SetIterationTime(took.count());
    samples.push_back(took.count() * 1000.0);
    if (script.Wait(30s) != 0) {
      state.SkipWithError("the start script failed");
      break;
    }
  }
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters["median_ms"] = samples[samples.size() / 2];
  state.counters["min_ms"] = samples.front();
  state.counters["max_ms"] = samples.back();
}
BENCHMARK(BM_StartCommandToHomePainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
