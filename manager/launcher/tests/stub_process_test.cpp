// The launcher with real Core and real programs: copies of the stub program under a private root.
#include <core/vemocore.h>
#include <ipc/process.h>
#include <ipc/sync.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <support/window_session.h>

#include "launcher_fakes.h"
#include "manager/launcher/system_launcher_parts.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vemo::manager::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Long enough for a program to start on a loaded machine; a passing test never waits it out.
constexpr int kPatientMs = 20000;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the file holds the text, at most ten seconds (a loaded machine starts programs slowly).
bool WaitForText(const std::filesystem::path& path, const std::string& text) {
  for (int i = 0; i < 1000; ++i) {
    if (ReadAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Waits for the process of the id's last start to end.
bool WaitForExit(int id, DWORD ms) {
  HANDLE process = CVemoCore::GetAppProcessHandle(id);
  return process == nullptr || WaitForSingleObject(process, ms) == WAIT_OBJECT_0;
}

class StubProcessTest : public vemo::test::WindowSessionTest {
 protected:
  // A link named like the program, where Manager's table looks for it.
  void Install(const std::string& relative) {
    const auto path = session_.HostPath("Vemo/" + relative);
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::create_symlink(VEMO_STUBAPP, path);
  }
  std::filesystem::path LogPath() const { return session_.Base() / "stub.log"; }
  std::wstring LogOption() const { return L"--log " + LogPath().wstring(); }
};

// Real Core and system; the window, MCU and sources are recorders.
struct RealRig {
  Log log;
  CVemoCoreLauncher core;
  CSystemLauncher system;
  FakeManagerWindow window{log};
  FakeMcu mcu{log};
  FakeSourceHost sourceHost{log};
  mcu::CSourceManager sources{core, sourceHost, mcu};
  CLauncher launcher{{core, window, system, sources, mcu}, CProgramTable{}, L"\\Vemo"};
};

TEST_F(StubProcessTest, CommandsReachARunningProgram) {
  Install("Radio");
  InChild([&] {
    RealRig rig;
    ASSERT_EQ(rig.launcher.RunApplication(APP_ID_RADIO, LogOption(), kPatientMs), 1);
    EXPECT_TRUE(rig.core.HasMainWindow(APP_ID_RADIO));
    EXPECT_EQ(rig.core.SendAppMsg(APP_ID_RADIO, 0, 35), 1);
    EXPECT_TRUE(WaitForText(LogPath(), " 35 0\n")) << ReadAll(LogPath());
    // A second start raises the running one.
    EXPECT_EQ(rig.launcher.RunApplication(APP_ID_RADIO), 1);
    EXPECT_TRUE(WaitForText(LogPath(), " 1 0\n"));
    rig.launcher.EndApp(APP_ID_RADIO);
    EXPECT_TRUE(WaitForExit(APP_ID_RADIO, kPatientMs));
    EXPECT_TRUE(WaitForText(LogPath(), " 2 99\n"));
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_RADIO), 0u);
  });
}

TEST_F(StubProcessTest, BusyStubSetsTheBusyBit) {
  Install("Sonelda");
  InChild([&] {
    RealRig rig;
    ASSERT_EQ(rig.launcher.RunApplication(APP_ID_AUDIO_PLAYER, LogOption() + L" --busy", kPatientMs), 1);
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_AUDIO_PLAYER), APP_STATUS_RUNNING | APP_STATUS_BUSY);
    rig.launcher.EndAllApps();
    EXPECT_TRUE(WaitForExit(APP_ID_AUDIO_PLAYER, kPatientMs));
  });
}

// The phone as Manager starts it at boot, without waiting: ended with Manager even when Manager ends
// before the phone has registered.
TEST_F(StubProcessTest, EndAllReachesAProgramThatRegistersLate) {
  Install("Telephone");
  InChild([&] {
    RealRig rig;
    ASSERT_EQ(rig.launcher.RunApplication(APP_ID_TELEPHONE, LogOption() + L" --register-after 300", 0), 1);
    ASSERT_FALSE(rig.core.HasMainWindow(APP_ID_TELEPHONE));
    rig.launcher.EndAllApps();
    EXPECT_TRUE(WaitForExit(APP_ID_TELEPHONE, kPatientMs));
    EXPECT_TRUE(WaitForText(LogPath(), " 2 99\n")) << ReadAll(LogPath());
  });
}

TEST_F(StubProcessTest, MissingProgramsFailAtOnce) {
  InChild([&] {
    RealRig rig;
    // Navigation: the box (how fast is measured by the launcher benchmark).
    EXPECT_EQ(rig.launcher.RunFunction(1), 0);
    EXPECT_THAT(rig.log, ::testing::Contains(::testing::StartsWith("box Navigation")));
    // Any other program a tap starts: its box at once, no waiting for a program that is not there.
    for (int function : {9, 10, 11, 12, 13, 14, 18}) {
      rig.log.clear();
      EXPECT_EQ(rig.launcher.RunFunction(function), 0) << function;
      EXPECT_THAT(rig.log, ::testing::Contains(::testing::StartsWith("box Program | Cannot start"))) << function;
    }
    // Sources are selected even when their program is missing (the selection is what counts).
    for (const auto& [function, run] : {std::pair{3, "run 1"}, std::pair{4, "run 6"}, std::pair{43, "run 35"}}) {
      rig.log.clear();
      rig.launcher.RunFunction(function);
      EXPECT_THAT(rig.log, ::testing::Contains(run)) << function;
    }
    // A start of Manager's own (the phone at boot) stays a line in the log.
    rig.log.clear();
    EXPECT_EQ(rig.launcher.RunApplication(APP_ID_TELEPHONE, std::nullopt, 0), 0);
    EXPECT_THAT(rig.log, ::testing::Not(::testing::Contains(::testing::StartsWith("box"))));
  });
}

TEST_F(StubProcessTest, WaitEndsWhenTheProgramExits) {
  Install("Radio");
  InChild([&] {
    RealRig rig;
    // A wait that only the program's end can cut short: 0 tells it ended before registering.
    EXPECT_EQ(rig.launcher.RunApplication(APP_ID_RADIO, L"--exit-at-once", kPatientMs), 0);
  });
}

TEST_F(StubProcessTest, ProgramThatNeverRegistersIsWaitedForTwoSeconds) {
  Install("Radio");
  InChild([&] {
    RealRig rig;
    const auto start = Clock::now();
    EXPECT_EQ(rig.launcher.RunApplication(APP_ID_RADIO, L"--no-register"), 1);
    const auto waited = MsSince(start);
    EXPECT_GE(waited, 2000);
    EXPECT_LT(waited, 2000 + kPatientMs / 4);
    EXPECT_FALSE(rig.core.HasMainWindow(APP_ID_RADIO));
    HANDLE process = CVemoCore::GetAppProcessHandle(APP_ID_RADIO);
    ASSERT_NE(process, nullptr);
    TerminateProcess(process, 0);
    EXPECT_EQ(WaitForSingleObject(process, kPatientMs), WAIT_OBJECT_0);
  });
}

TEST_F(StubProcessTest, NavigationStartTellsTheWaveDriverItsProcess) {
  Install("Navi/Navigator");
  session_.WriteFile("Vemo/Navigator.ini", "\\Vemo\\Navi\\Navigator.exe\r\n");
  InChild([&] {
    RealRig rig;
    ASSERT_EQ(rig.launcher.RunFunction(1), 1);
    const DWORD pid = CVemoCore::GetAppProcessID(APP_ID_NAVIGATION);
    ASSERT_NE(pid, 0u);
    char expected[64];
    std::snprintf(expected, sizeof expected, "1D000C 0000000020000000%02X%02X%02X%02XF401000000000000\n", pid & 0xFF,
                  (pid >> 8) & 0xFF, (pid >> 16) & 0xFF, (pid >> 24) & 0xFF);
    EXPECT_EQ(ReadAll(CSystemLauncher::WaveDevicePath()), expected);
    // Closing: no navigation window of a known title, so the program is ended.
    rig.launcher.CloseNavigation();
    EXPECT_TRUE(WaitForExit(APP_ID_NAVIGATION, kPatientMs));
  });
}

}  // namespace
}  // namespace vemo::manager::testing
