// The root monitor: tells Manager when "\USB Disk" has gone.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <ipc/change_notification.h>
#include <ipc/sync.h>

namespace {

constexpr unsigned long kEndPollMs = 500;
constexpr DWORD kChangeWaitMs = 1000;
constexpr int kManagerApp = 0;

}  // namespace

unsigned long CFileSystem::ThreadProc() {
  // Disks come and go as root entries, so folder-name changes of the root alone are watched.
  const HANDLE change = FindFirstChangeNotification(L"\\", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
  if (change != INVALID_HANDLE_VALUE) {
    while (!WaitForEnd(kEndPollMs)) {
      if (WaitForSingleObject(change, kChangeWaitMs) != WAIT_OBJECT_0) continue;
      if (!IsUSBDiskReady()) CVemoCore::SendAppMsg(kManagerApp, 0, CORE_CMD_USB_REMOVED);
      FindNextChangeNotification(change);
    }
    FindCloseChangeNotification(change);
  }
  Exit();
  return 0;
}

CFileSystem::~CFileSystem() { EndThread(); }

void CFileSystem::StartMonitor(HWND window) {
  if (window == nullptr) return;
  monitor_window_ = window;
  StartThread();
}

void CFileSystem::EndMonitor() { EndThread(); }
