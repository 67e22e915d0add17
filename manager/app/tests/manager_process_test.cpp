// Manager as a real process, headless, in a private session and root, with the MCU simulator and stub
// programs standing in for the unit's programs.
#include <core/vemocore.h>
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
#include <string>
#include <thread>

namespace vemo::manager {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

std::string ReadAll(const fs::path& path) {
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
      ::setenv("VEMO_DISPLAY", "headless", 1);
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
bool RadioRegistered() { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) != nullptr; }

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
    fs::create_symlink(STUBAPP_PROGRAM, vemo / "Radio");
  }
  void TearDown() override { ::unsetenv("VEMO_COM2"); }

  fs::path Log(const std::string& name) const { return session_.Base() / name; }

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

// The home screen is painted, the MCU is asked for its version 100 ms later, and its temperature line
// comes back to Manager through Core.
TEST_F(ManagerProcessTest, StartsRegistersAndAsksTheMcuForItsVersion) {
  auto manager = StartManager();
  EXPECT_EQ(mcu_.CountReceived("$R"), 1u);
  EXPECT_EQ(CVemoCore::IsAppRunning(APP_ID_MANAGER), 1);
  EXPECT_NE(CVemoCore::GetAppMainWnd(APP_ID_MANAGER), nullptr);
  EXPECT_EQ(CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT), 1);
  EXPECT_EQ(manager->Wait(10s), 0);
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_MANAGER), APP_STATUS_NONE);
}

TEST_F(ManagerProcessTest, ASecondManagerRaisesTheFirstAndEnds) {
  auto first = StartManager();
  Child second(MANAGER_PROGRAM, {}, Log("second.log"));
  EXPECT_EQ(second.Wait(5s), 0);
  EXPECT_EQ(ReadAll(Log("second.log")).find(kHomePaintedLine), std::string::npos);
  EXPECT_TRUE(first->Running());
  EXPECT_EQ(CVemoCore::IsAppRunning(APP_ID_MANAGER), 1);
}

// SIGTERM takes the exit of code 2: the programs Manager knows are ended with it.
TEST_F(ManagerProcessTest, TerminateEndsManagerAndItsPrograms) {
  auto manager = StartManager();
  Child radio(STUBAPP_PROGRAM, {"--id", "6", "--log", Log("radio.log").string()}, Log("radio.out"));
  ASSERT_TRUE(WaitUntil(RadioRegistered, 5s));
  manager->Signal(SIGTERM);
  EXPECT_EQ(manager->Wait(10s), 0);
  EXPECT_TRUE(radio.Wait(5s).has_value());
  EXPECT_NE(ReadAll(Log("radio.log")).find(" 2 "), std::string::npos) << ReadAll(Log("radio.log"));
}

// ACC off with Radio running: the word is written and Radio ended; the next start, 2 s in, starts
// Radio again (here the stub installed under Radio's name).
TEST_F(ManagerProcessTest, AccOffSavesRadioAndTheNextStartRestoresIt) {
  {
    auto manager = StartManager();
    Child radio(STUBAPP_PROGRAM, {"--id", "6"}, Log("radio.out"));
    ASSERT_TRUE(WaitUntil(RadioRegistered, 5s));
    mcu_.SendKey("ACC_OFF");
    const fs::path saved = session_.HostPath("NAND FLASH/Profile/AppStatus.dat");
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(saved); }, 5s));
    EXPECT_EQ(ReadAll(saved), std::string("\x08\x00\x00\x00", 4));
    EXPECT_TRUE(radio.Wait(5s).has_value());
    CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
    EXPECT_EQ(manager->Wait(10s), 0);
  }
  auto manager = StartManager("second.log");
  EXPECT_TRUE(WaitUntil(RadioRegistered, 8s)) << ReadAll(Log("second.log"));
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND FLASH/Profile/AppStatus.dat")));
  CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
  EXPECT_EQ(manager->Wait(10s), 0);
  EXPECT_FALSE(WaitUntil(RadioRegistered, 0ms));
}

}  // namespace
}  // namespace vemo::manager
