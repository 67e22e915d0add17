// The root monitor beside the disk watcher: Manager hears 241 when "\USB Disk" goes, and only then.
#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <diskwatch/disk_watcher.h>
#include <file/file_system.h>
#include <gtest/gtest.h>
#include <support/scripted_disks.h>
#include <support/window_session.h>
#include <win/win.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class RootMonitorTest : public vemo::test::WindowSessionTest {
 protected:
  // Stands in for Manager: app 0's main window on this thread.
  void BecomeManager() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"MonitorTestManager";
    RegisterClass(&wc);
    manager_ = CreateWindowEx(0, L"MonitorTestManager", L"Manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(manager_, nullptr);
    CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(APP_ID_MANAGER, manager_);
  }

  // The core commands (code, value) Manager gets within the time, handling everything else.
  std::vector<std::pair<WPARAM, LPARAM>> Commands(int ms) {
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_CORE_COMMAND && msg.hwnd == manager_) commands.emplace_back(msg.wParam, msg.lParam);
        DispatchMessage(&msg);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return commands;
  }

  // Like Commands, but returns as soon as one came.
  std::vector<std::pair<WPARAM, LPARAM>> FirstCommand(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    while (commands.empty() && Clock::now() < end) commands = Commands(20);
    return commands;
  }

  HWND manager_ = nullptr;
};

TEST_F(RootMonitorTest, TellsManagerWhenTheFirstUsbDiskGoes) {
  InChild([this] {
    BecomeManager();
    vemo::test::ScriptedMounts mounts(session_.Base() / "media", session_.Base() / "mountinfo");
    vemo::DiskWatcher watcher(vemo::test::ScriptedDiskOptions(mounts, session_.Base() / "media"));
    ASSERT_TRUE(watcher.Start());

    CFileSystem files;
    files.StartMonitor(manager_);
    ASSERT_TRUE(files.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the notification is set up

    mounts.Mount("one");
    mounts.Mount("two");
    fs::create_directories(session_.HostPath("Made By Hand"));
    EXPECT_TRUE(Commands(1500).empty()) << "241 while \\USB Disk is there";
    ASSERT_TRUE(CFileSystem::IsUSBDiskReady());
    ASSERT_EQ(CFileSystem::GetUSBDiskCount(), 2);

    mounts.Unmount("two");  // \USB Disk2 goes; \USB Disk stays
    EXPECT_TRUE(Commands(1500).empty());

    mounts.Unmount("one");
    const auto commands = FirstCommand(4000);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (std::pair<WPARAM, LPARAM>{CORE_CMD_USB_REMOVED, 0}));
    EXPECT_FALSE(CFileSystem::IsUSBDiskReady());

    const auto asked = Clock::now();
    files.EndMonitor();
    EXPECT_FALSE(files.IsRunning());
    EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(1600)) << "the monitor was slow to end";
    watcher.Stop();
  });
}

TEST_F(RootMonitorTest, StartsOnlyWithAWindowAndEndsWithItsObject) {
  InChild([this] {
    BecomeManager();
    CFileSystem idle;
    idle.StartMonitor(nullptr);
    EXPECT_FALSE(idle.IsRunning());
    {
      CFileSystem files;
      files.StartMonitor(manager_);
      EXPECT_TRUE(files.IsRunning());
    }  // the destructor ends and joins the thread
    fs::create_directories(session_.HostPath("Something"));
    EXPECT_TRUE(Commands(300).empty());
  });
}

}  // namespace
