// Jotterel as a real process in a private session on the headless display, with this test standing
// for Manager: it hands pictures over, sends codes and reads the registry.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "viewer_fixture.h"

namespace vemo::jotterel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::WaitFor;

class JotterelProcess : public test::SessionTest {
 protected:
  std::unique_ptr<test::ChildProcess> Start(const std::string& log) {
    return std::make_unique<test::ChildProcess>(JOTTEREL_PROGRAM, std::vector<std::string>{"VEMO_DISPLAY=headless"},
                                                std::vector<std::string>{}, (session_.Base() / log).string());
  }
  static HWND Window() { return CVemoCore::GetAppMainWnd(APP_ID_PICTURE_VIEWER); }
  std::string Log(const std::string& name) const {
    std::ifstream in(session_.Base() / name);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  fs::path HandOverFile() const { return session_.HostPath("NAND FLASH/Profile/Photo.path"); }
};

TEST_F(JotterelProcess, ReadsTheHandOverRunsOnceAndClearsItsStatusAtTheEnd) {
  session_.WriteFile("Pics/a.png", testing::SolidPicture(64, 48, testing::kRed));
  testing::HandOver(session_, L"\\Pics\\a.png");
  auto viewer = Start("first.out");
  ASSERT_TRUE(WaitFor([] { return Window() != nullptr; }, 30s));
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_PICTURE_VIEWER), APP_STATUS_RUNNING);
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(HandOverFile()); }, 5s)) << "the hand-over file is deleted";
  EXPECT_TRUE(
      WaitFor([] { return vemo::test::InFreshProcess([] { return ::IsWindowVisible(Window()) != FALSE; }); }, 10s));

  // A second start only brings the first to the front and ends at once.
  auto second = Start("second.out");
  EXPECT_EQ(second->WaitExit(30s), std::optional<int>(0));
  EXPECT_TRUE(viewer->Running());
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_PICTURE_VIEWER), APP_STATUS_RUNNING);

  // Codes it does not know change nothing; 2 ends it and its entry is cleared.
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_PICTURE_VIEWER, 0, 94);
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_PICTURE_VIEWER, 0, CORE_CMD_EXIT);
  EXPECT_EQ(viewer->WaitExit(30s), std::optional<int>(0));
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_PICTURE_VIEWER), 0u);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(JotterelProcess, ALaterHandOverIsReadOnCodeReady) {
  auto viewer = Start("viewer.out");
  ASSERT_TRUE(WaitFor([] { return Window() != nullptr; }, 30s));
  session_.WriteFile("Pics/a.png", testing::SolidPicture(64, 48, testing::kRed));
  testing::HandOver(session_, L"\\Pics\\a.png");
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_PICTURE_VIEWER, 0, CORE_CMD_PHOTO_READY);
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(HandOverFile()); }, 10s));
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_PICTURE_VIEWER, 0, CORE_CMD_EXIT);
  EXPECT_EQ(viewer->WaitExit(30s), std::optional<int>(0)) << Log("viewer.out");
}

}  // namespace
}  // namespace vemo::jotterel
