// The registry of running programs and the command message.
#include <core/vemocore.h>

#include "coredata.h"
#include "process_state.h"
#include "registry_internal.h"

#include <win/queue.h>
#include <win/window.h>

namespace vemo::core {

// Gives 1 only when PostMessage accepts the command. An id out of range, an entry with status 0 or
// one without a stored window gives 0.
int SendAppMsgIn(CoreData& data, int id, int lParam, unsigned long code) {
  if (!IsAppId(id)) return 0;
  const AppEntry& entry = data.apps[id];
  if (Load(entry.status) == 0) return 0;
  const std::uint32_t window = Load(entry.mainWindow);
  if (window == 0) return 0;
  return PostMessage(WindowFromNumber(window), WM_CORE_COMMAND, static_cast<WPARAM>(code), static_cast<LPARAM>(lParam))
             ? 1
             : 0;
}

void SetAppStatusIn(CoreData& data, int id, unsigned long status) {
  if (!IsAppId(id)) return;
  AppEntry& entry = data.apps[id];
  const auto newStatus = static_cast<std::uint32_t>(status);
  const std::uint32_t oldStatus = Load(entry.status);
  // Setting the status an entry already has is silent, so a second end right after the first sends
  // Manager no further notice.
  if (newStatus == oldStatus) return;
  if (newStatus == APP_STATUS_NONE) {
    // Window and handle go first, so a reader that still sees a status finds no window to post to.
    Store(entry.mainWindow, 0u);
    Store(entry.processHandle, std::uint64_t{0});
    Store(entry.status, 0u);
    // Sent after the entry is cleared, so Manager does not find the old status when it looks. If
    // the entry is Manager's own, its status is already 0 and SendAppMsgIn posts nothing.
    SendAppMsgIn(data, APP_ID_MANAGER, id, CORE_CMD_APP_EXITED);
    return;
  }
  Store(entry.status, newStatus);
  // The old status decides: a change in a program that was running is announced, its first step
  // from 0 to running is not.
  if ((oldStatus & APP_STATUS_RUNNING) != 0) SendAppMsgIn(data, APP_ID_MANAGER, id, CORE_CMD_APP_STATUS_CHANGED);
}

}  // namespace vemo::core

using namespace vemo::core;

unsigned long CVemoCore::GetAppStatus(int id) { return IsAppId(id) ? Load(Shared().apps[id].status) : 0; }

void CVemoCore::SetAppStatus(int id, unsigned long status) { SetAppStatusIn(Shared(), id, status); }

void CVemoCore::SetAppMainWnd(int id, HWND window) {
  if (IsAppId(id)) Store(Shared().apps[id].mainWindow, NumberOfWindow(window));
}

HWND CVemoCore::GetAppMainWnd(int id) {
  if (!IsAppId(id)) return nullptr;
  const AppEntry& entry = Shared().apps[id];
  if ((Load(entry.status) & APP_STATUS_RUNNING) == 0) return nullptr;
  return WindowFromNumber(Load(entry.mainWindow));
}

HANDLE CVemoCore::GetAppProcessHandle(int id) {
  if (!IsAppId(id)) return nullptr;
  const AppEntry& entry = Shared().apps[id];
  // A handle value means nothing outside the process that holds it.
  if (Load(entry.ownerToken) != ProcessToken()) return nullptr;
  return HandleFromValue(Load(entry.processHandle));
}

unsigned long CVemoCore::GetAppProcessID(int id) { return IsAppId(id) ? Load(Shared().apps[id].processId) : 0; }

int CVemoCore::IsAppRunning(int id) {
  if (!IsAppId(id)) return 0;
  CoreData& data = Shared();
  const AppEntry& entry = data.apps[id];
  // For a watched entry the status alone answers, as the watcher resets it when the process ends.
  if (Load(entry.watch) != 0) return Load(entry.status) != 0 ? 1 : 0;
  if (Load(entry.status) == 0) return 0;
  const std::uint32_t window = Load(entry.mainWindow);
  // The watcher skips unwatched entries, so here the window is the proof of life. A missing or
  // destroyed one clears the entry, which means that merely asking can post CORE_CMD_APP_EXITED to
  // Manager.
  if (window != 0 && IsWindow(WindowFromNumber(window))) return 1;
  SetAppStatusIn(data, id, APP_STATUS_NONE);
  return 0;
}

int CVemoCore::SendAppMsg(int id, int lParam, unsigned long code) { return SendAppMsgIn(Shared(), id, lParam, code); }

void CVemoCore::SendBroadcastMsg(int lParam, unsigned long code) {
  CoreData& data = Shared();
  for (int id = 0; id < APP_ID_COUNT; ++id) {
    const AppEntry& entry = data.apps[id];
    const std::uint32_t window = Load(entry.mainWindow);
    // Stricter than SendAppMsgIn, which accepts any nonzero status: here the running bit must be
    // set. The sender's own entry is not left out.
    if ((Load(entry.status) & APP_STATUS_RUNNING) == 0 || window == 0) continue;
    PostMessage(WindowFromNumber(window), WM_CORE_COMMAND, static_cast<WPARAM>(code), static_cast<LPARAM>(lParam));
  }
}
