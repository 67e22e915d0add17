// Manager as a real process for the tests: a private session and root, the MCU simulator behind a
// pseudo-terminal as VEMO_COM2, the skin installed, and stub programs standing in for the unit's.
#pragma once

#include <core/vemocore.h>
#include <support/app_message.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>

#include "manager/app/home_layout.h"
#include "mcusim/mcu_simulator.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vemo::manager {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A started program with its output in a file; killed when the object goes if it still runs.
class Child {
 public:
  Child(const std::string& program, std::vector<std::string> args, const fs::path& output) {
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      if (::getenv("VEMO_DISPLAY") == nullptr) ::setenv("VEMO_DISPLAY", "headless", 1);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~Child() {
    if (Running()) {
      ::kill(pid_, SIGKILL);
      Wait(5s);
    }
  }
  bool Running() {
    if (ended_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = status;
    }
    return !ended_;
  }
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    WaitUntil([&] { return !Running(); }, limit);
    if (!ended_ || !WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
  }
  void Signal(int sig) { ::kill(pid_, sig); }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// Looks without touching the registry: asking IsAppRunning while a program is between marking itself
// running and storing its window would clear its entry.
inline bool RadioRegistered() { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) != nullptr; }

class ManagerProcessTest : public test::SessionTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mcu_.IsReady());
    mcu_.SetReplies(true);
    ::setenv("VEMO_COM2", mcu_.DevicePath().c_str(), 1);
    const fs::path vemo = session_.HostPath("Vemo");
    fs::create_directories(vemo);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", vemo / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", vemo / "Strings", fs::copy_options::recursive);
    // The stub stands in for Radio where Manager looks for it (a link, so it finds its libraries).
    Install("Radio");
    // Every stub keeps its own log; Manager's launcher writes its lines to its standard error.
    fs::create_directories(StubLogDir());
    ::setenv("VEMO_STUB_LOG_DIR", StubLogDir().c_str(), 1);
    ::setenv("VEMO_LOG", "1", 1);
    // The disk watcher reads a scripted mount table, never the host's.
    std::ofstream(MountInfo()).flush();
    ::setenv("VEMO_MOUNTINFO", MountInfo().c_str(), 1);
    ::setenv("VEMO_MEDIA_DIRS", (session_.Base() / "media").c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : {"VEMO_COM2", "VEMO_STUB_LOG_DIR", "VEMO_LOG", "VEMO_MOUNTINFO", "VEMO_MEDIA_DIRS"}) {
      ::unsetenv(name);
    }
  }

  fs::path StubLogDir() const { return session_.Base() / "stubs"; }
  fs::path MountInfo() const { return session_.Base() / "mountinfo"; }

  // The stub as the program file Manager starts for `program` ("Radio", "Player/Cinevo").
  void Install(const fs::path& program) const {
    const fs::path file = session_.HostPath("Vemo") / program;
    fs::create_directories(file.parent_path());
    fs::create_symlink(STUBAPP_PROGRAM, file);
  }

  // A stub started by the test under an app id; its commands go to app<id>.log.
  std::unique_ptr<Child> StartStub(int id) {
    auto stub = std::make_unique<Child>(STUBAPP_PROGRAM, std::vector<std::string>{"--id", std::to_string(id)},
                                        Log("stub" + std::to_string(id) + ".out"));
    EXPECT_TRUE(WaitUntil([id] { return CVemoCore::GetAppMainWnd(id) != nullptr; }, 10s)) << "app " << id;
    return stub;
  }

  // The commands a stub received, oldest first: its monotonic time in µs and the code.
  std::vector<std::pair<long long, unsigned long>> StubCommands(int id) const {
    std::vector<std::pair<long long, unsigned long>> commands;
    std::istringstream in(ReadAll(StubLogDir() / ("app" + std::to_string(id) + ".log")));
    long long at = 0;
    unsigned long code = 0;
    long lParam = 0;
    while (in >> at >> code >> lParam) commands.emplace_back(at, code);
    return commands;
  }
  bool StubGot(int id, unsigned long code) const {
    for (const auto& command : StubCommands(id)) {
      if (command.second == code) return true;
    }
    return false;
  }

  fs::path Log(const std::string& name) const { return session_.Base() / name; }

  // Window calls (finding controls, posting to them) go through a child process of their own: every
  // case has a session of its own, and a process stays bound to the first one it used (a child to
  // its parent's), so the test process makes none itself.
  static bool InWindowProcess(const std::function<bool()>& steps) { return test::InFreshProcess(steps); }

  // Returns once the home screen is painted and the MCU link is open (its "R" has arrived), so that
  // keys sent from then on reach Manager.
  std::unique_ptr<Child> StartManager(const std::string& log = "manager.log") {
    const std::size_t requests = mcu_.CountReceived("$R");
    auto manager = std::make_unique<Child>(MANAGER_PROGRAM, std::vector<std::string>{}, Log(log));
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(Log(log)).find(kHomePaintedLine) != std::string::npos; }, 20s))
        << ReadAll(Log(log));
    EXPECT_TRUE(WaitUntil([&] { return mcu_.CountReceived("$R") > requests; }, 10s));
    return manager;
  }

  mcusim::McuSimulator mcu_;
};

}  // namespace vemo::manager
