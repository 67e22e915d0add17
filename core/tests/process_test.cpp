// Starting, watching and ending real programs in the test's session.
#include "core_fixture.h"

#include <ipc/process.h>
#include <ipc/sync.h>

#include <gtest/gtest.h>
#include <support/child_reaping.h>

#include <signal.h>

#include <chrono>
#include <filesystem>

namespace vemo::core::test {
namespace {

using namespace std::chrono_literals;
using ProcessTest = CoreTest;

TEST_F(ProcessTest, AProgramRegistersAndEndsOnCodeTwo) {
  InManager([&] {
    HANDLE app = StartRegisteredApp(APP_ID_RADIO);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_RADIO), APP_STATUS_RUNNING);
    EXPECT_EQ(CVemoCore::IsAppRunning(APP_ID_RADIO), 1);
    TakeCommands();

    CVemoCore::EndApp(APP_ID_RADIO);
    EXPECT_EQ(WaitAndClose(app), 0u);
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_RADIO), APP_STATUS_NONE);
    EXPECT_EQ(LoggedCommands(APP_ID_RADIO), (std::vector<Command>{{CORE_CMD_EXIT, CORE_EXIT_BY_CORE}}));
    EXPECT_TRUE(WaitUntil([&] { return !TakeCommands().empty(); })) << "Manager hears of the end";
  });
}

TEST_F(ProcessTest, IsAppRunningClearsAProgramWhoseProcessDied) {
  InManager([&] {
    HANDLE app = StartRegisteredApp(APP_ID_SATELLITE_TUNER);
    ASSERT_NE(app, nullptr);
    TakeCommands();
    TerminateProcess(app, 9);  // dies without clearing its entry
    WaitAndClose(app);
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_SATELLITE_TUNER), APP_STATUS_RUNNING) << "left behind";

    EXPECT_TRUE(WaitUntil([] { return CVemoCore::IsAppRunning(APP_ID_SATELLITE_TUNER) == 0; }));
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_SATELLITE_TUNER), APP_STATUS_NONE);
    std::vector<Command> commands;
    WaitUntil([&] {
      for (const Command& c : TakeCommands()) commands.push_back(c);
      return !commands.empty();
    });
    EXPECT_EQ(commands, (std::vector<Command>{{CORE_CMD_APP_EXITED, APP_ID_SATELLITE_TUNER}}));
  });
}

TEST_F(ProcessTest, SecondStartOfAProgramBringsTheFirstToTheFront) {
  InManager([&] {
    // Started the way Manager starts the system's programs: unwatched, registering itself.
    const std::string log = LogPath(APP_ID_CHESS).string();
    const std::wstring arguments = L"app 9 --log " + std::wstring(log.begin(), log.end());
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_CHESS, TestAppPath().c_str(), 0, arguments.c_str()), 1);
    ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_CHESS) != nullptr; }));
    const unsigned long pid = CVemoCore::GetAppProcessID(APP_ID_CHESS);
    EXPECT_NE(pid, 0u);
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_CHESS), APP_STATUS_RUNNING) << "set by the program itself";

    // Unwatched: only code 1 with lParam 0 goes to the running program.
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_CHESS, TestAppPath().c_str(), 0, L"outside 0"), 1);
    EXPECT_TRUE(WaitUntil([&] { return LoggedCommands(APP_ID_CHESS).size() == 1; }));
    EXPECT_EQ(LoggedCommands(APP_ID_CHESS), (std::vector<Command>{{CORE_CMD_SHOW, 0}}));
    EXPECT_EQ(CVemoCore::GetAppProcessID(APP_ID_CHESS), pid);

    // The command line does not matter: nothing is started.
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_CHESS, TestAppPath().c_str(), 0, L"app 9"), 1);
    EXPECT_TRUE(WaitUntil([&] { return LoggedCommands(APP_ID_CHESS).size() == 2; }));
    EXPECT_EQ(LoggedCommands(APP_ID_CHESS), (std::vector<Command>{{CORE_CMD_SHOW, 0}, {CORE_CMD_SHOW, 0}}));
    EXPECT_EQ(CVemoCore::GetAppProcessID(APP_ID_CHESS), pid);

    CVemoCore::EndApp(APP_ID_CHESS);
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_CHESS) == APP_STATUS_NONE; }));
  });
}

TEST_F(ProcessTest, WatchedStartOfARunningIdStartsOneMoreProcessUnrecorded) {
  InManager([&] {
    const std::filesystem::path marker = session_.Base() / "second-started";
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_CARD_MAP, TestAppPath().c_str(), 1, L"outside 60000"), 1);
    const unsigned long firstPid = CVemoCore::GetAppProcessID(APP_ID_CARD_MAP);
    const HANDLE firstHandle = CVemoCore::GetAppProcessHandle(APP_ID_CARD_MAP);
    EXPECT_NE(firstPid, 0u);
    EXPECT_NE(firstHandle, nullptr);
    EXPECT_EQ(CVemoCore::IsAppRunning(APP_ID_CARD_MAP), 1);

    const std::wstring second = L"outside 0 --touch " + marker.wstring();
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_CARD_MAP, TestAppPath().c_str(), 1, second.c_str()), 1);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(marker); }));
    EXPECT_EQ(CVemoCore::GetAppProcessID(APP_ID_CARD_MAP), firstPid);
    EXPECT_EQ(CVemoCore::GetAppProcessHandle(APP_ID_CARD_MAP), firstHandle);

    EXPECT_EQ(CVemoCore::RunApp(APP_ID_GAME_32, L"\\Vemo\\NoSuchProgram", 1, nullptr), 0);
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_GAME_32), APP_STATUS_NONE) << "failed start leaves the entry";
    EXPECT_EQ(CVemoCore::RunApp(APP_ID_GAME_32, nullptr, 1, nullptr), 0);

    CVemoCore::EndApp(APP_ID_CARD_MAP);  // no window: terminated
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_CARD_MAP) == APP_STATUS_NONE; }, 15s));
  });
}

TEST_F(ProcessTest, TheWatcherNoticesAWatchedProgramEnding) {
  InManager([&] {
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_COMPASS, TestAppPath().c_str(), 1, L"outside 300"), 1);
    EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_COMPASS), APP_STATUS_RUNNING);
    TakeCommands();
    std::vector<Command> commands;
    EXPECT_TRUE(WaitUntil(
        [&] {
          for (const Command& c : TakeCommands()) commands.push_back(c);
          return CVemoCore::GetAppStatus(APP_ID_COMPASS) == APP_STATUS_NONE && !commands.empty();
        },
        15s));
    EXPECT_EQ(commands, (std::vector<Command>{{CORE_CMD_APP_EXITED, APP_ID_COMPASS}}));
    EXPECT_EQ(CVemoCore::GetAppProcessHandle(APP_ID_COMPASS), nullptr);
    EXPECT_EQ(CVemoCore::IsAppRunning(APP_ID_COMPASS), 0);

    // With nothing left to watch the watcher stops; the next watched start gets a new one.
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_COMPASS, TestAppPath().c_str(), 1, L"outside 100"), 1);
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_COMPASS) == APP_STATUS_NONE; }, 15s));
  });
}

TEST_F(ProcessTest, EndAppTerminatesAWatchedProgramWithoutWindow) {
  InManager([&] {
    ASSERT_EQ(CVemoCore::RunApp(APP_ID_PICTURE_TOOL, TestAppPath().c_str(), 1, L"outside 60000"), 1);
    const auto started = std::chrono::steady_clock::now();
    CVemoCore::EndApp(APP_ID_PICTURE_TOOL);
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_PICTURE_TOOL) == APP_STATUS_NONE; }, 15s));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
  });
}

TEST_F(ProcessTest, EndAppOfTheVideoPlayerReturnsOnceItClearedItsWindow) {
  InManager([&] {
    HANDLE app = StartRegisteredApp(APP_ID_VIDEO_PLAYER);
    ASSERT_NE(app, nullptr);
    CVemoCore::EndApp(APP_ID_VIDEO_PLAYER);
    // EndApp returns either because the window went or because its second ran out; a responsive
    // player is far quicker than a second.
    EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_VIDEO_PLAYER), nullptr);
    EXPECT_EQ(WaitAndClose(app), 0u);
  });
}

TEST_F(ProcessTest, EndAppOfAHangingVideoPlayerGivesUpAfterASecond) {
  InManager([&] {
    HANDLE app = StartRegisteredApp(APP_ID_VIDEO_PLAYER, L"--ignore-exit");
    ASSERT_NE(app, nullptr);
    const auto started = std::chrono::steady_clock::now();
    CVemoCore::EndApp(APP_ID_VIDEO_PLAYER);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 10s);
    EXPECT_NE(CVemoCore::GetAppMainWnd(APP_ID_VIDEO_PLAYER), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return LoggedCommands(APP_ID_VIDEO_PLAYER).size() == 1; }));
    EXPECT_EQ(LoggedCommands(APP_ID_VIDEO_PLAYER), (std::vector<Command>{{CORE_CMD_EXIT, CORE_EXIT_BY_CORE}}));

    // Other programs are not waited for.
    HANDLE radio = StartRegisteredApp(APP_ID_RADIO, L"--ignore-exit");
    ASSERT_NE(radio, nullptr);
    const auto again = std::chrono::steady_clock::now();
    CVemoCore::EndApp(APP_ID_RADIO);
    EXPECT_LT(std::chrono::steady_clock::now() - again, 500ms);
  });
}

// Manager keeps the handles of the programs it started until it starts the next one; an ended
// program must not wait there as a zombie meanwhile, whether it closed on code 2 or was killed.
TEST_F(ProcessTest, AnEndedProgramIsNoZombieWhileItsHandleGivesItsExitCode) {
  InManager([&] {
    const auto start = [&](int id) {
      const std::string log = LogPath(id).string();
      const std::wstring arguments = L"app " + std::to_wstring(id) + L" --log " + std::wstring(log.begin(), log.end());
      EXPECT_EQ(CVemoCore::RunApp(id, TestAppPath().c_str(), 0, arguments.c_str()), 1);
      EXPECT_TRUE(WaitUntil([id] { return CVemoCore::GetAppMainWnd(id) != nullptr; }));
      return static_cast<pid_t>(CVemoCore::GetAppProcessID(id));
    };
    const pid_t closed = start(APP_ID_VIDEO_PLAYER);
    CVemoCore::EndApp(APP_ID_VIDEO_PLAYER);
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_VIDEO_PLAYER) == APP_STATUS_NONE; }));
    EXPECT_TRUE(vemo::test::ReapedWithin(closed, 20s));

    const pid_t killed = start(APP_ID_SETTINGS);
    ASSERT_EQ(kill(killed, SIGKILL), 0);  // ends without clearing its entry
    EXPECT_TRUE(vemo::test::ReapedWithin(killed, 20s));
    HANDLE process = CVemoCore::GetAppProcessHandle(APP_ID_SETTINGS);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 128u + SIGKILL);
    EXPECT_TRUE(WaitUntil([] { return CVemoCore::IsAppRunning(APP_ID_SETTINGS) == 0; }));
  });
}

// Process handles stand on pidfds.
std::size_t OpenProcessDescriptors() {
  std::size_t count = 0;
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    if (std::filesystem::read_symlink(fd.path(), error).string().find("pidfd") != std::string::npos) ++count;
  }
  return count;
}

TEST_F(ProcessTest, HandlesOfEndedProgramsAreClosed) {
  InManager([&] {
    // The programs clear their own entries; Core must still let go of what it held for them. Each
    // lingers after clearing its entry, as a busy or sanitized program does on its way out.
    const std::string log = LogPath(APP_ID_GAME_10).string();
    const std::wstring arguments = L"app 10 --linger 300 --log " + std::wstring(log.begin(), log.end());
    auto startAndEnd = [&] {
      ASSERT_EQ(CVemoCore::RunApp(APP_ID_GAME_10, TestAppPath().c_str(), 0, arguments.c_str()), 1);
      ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppMainWnd(APP_ID_GAME_10) != nullptr; }));
      CVemoCore::EndApp(APP_ID_GAME_10);
      ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_GAME_10) == APP_STATUS_NONE; }));
    };
    startAndEnd();
    const std::size_t before = OpenProcessDescriptors();
    for (int round = 0; round < 8; ++round) startAndEnd();
    // A handle closed while its program still runs keeps the descriptor until the program has ended
    // and been reaped, so the count comes down only then; a leaked one never does.
    EXPECT_TRUE(WaitUntil([&] { return OpenProcessDescriptors() <= before; }))
        << OpenProcessDescriptors() << " descriptors, " << before << " before";
  });
}

}  // namespace
}  // namespace vemo::core::test
