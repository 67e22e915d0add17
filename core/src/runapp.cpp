// Starting and ending programs.
#include <core/vemocore.h>

#include "coredata.h"
#include "process_state.h"
#include "registry_internal.h"

#include <ipc/process.h>
#include <win/queue.h>

#include <chrono>
#include <string>
#include <thread>

using namespace vemo::core;

namespace {

constexpr int kVideoPlayerWaits = 10;
constexpr auto kVideoPlayerCheck = std::chrono::milliseconds(100);

bool StartProcess(const wchar_t* path, const wchar_t* commandLine, PROCESS_INFORMATION& info) {
  std::wstring arguments = commandLine != nullptr ? commandLine : L"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  return CreateProcess(path, arguments.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info) != 0;
}

void CloseProcessHandles(HANDLE process, HANDLE thread) {
  if (process != nullptr) CloseHandle(process);
  if (thread != nullptr) CloseHandle(thread);
}

}  // namespace

int CVemoCore::RunApp(int id, const wchar_t* path, int watch, const wchar_t* commandLine) {
  if (path == nullptr || !IsAppId(id)) return 0;
  if (IsAppRunning(id)) {
    if (watch == 0) {
      SendAppMsg(id, 0, CORE_CMD_SHOW);
      return 1;
    }
    // One more instance, not recorded: its handles are not kept.
    PROCESS_INFORMATION extra{};
    if (!StartProcess(path, commandLine, extra)) return 0;
    CloseProcessHandles(extra.hProcess, extra.hThread);
    return 1;
  }

  PROCESS_INFORMATION info{};
  if (!StartProcess(path, commandLine, info)) return 0;

  CoreData& data = Shared();
  AppEntry& entry = data.apps[id];
  // Handles of an earlier start made here are replaced; they would otherwise never be closed.
  const bool heldHere = Load(entry.ownerToken) == ProcessToken();
  const HANDLE oldProcess = heldHere ? HandleFromValue(Load(entry.processHandle)) : nullptr;
  const HANDLE oldThread = heldHere ? HandleFromValue(Load(entry.threadHandle)) : nullptr;

  // The process handle goes last: the watcher takes an entry by its handle.
  Store(entry.ownerToken, ProcessToken());
  Store(entry.watch, static_cast<std::uint32_t>(watch != 0 ? 1 : 0));
  Store(entry.processId, static_cast<std::uint32_t>(info.dwProcessId));
  Store(entry.threadHandle, ValueOfHandle(info.hThread));
  Store(entry.processHandle, ValueOfHandle(info.hProcess));
  CloseProcessHandles(oldProcess, oldThread);

  if (watch == 0) return 1;
  SetAppStatusIn(data, id, APP_STATUS_RUNNING);
  ProcessState::Get().EnsureWatcher();
  return 1;
}

void CVemoCore::EndApp(int id) {
  if (!IsAppId(id)) return;
  const AppEntry& entry = Shared().apps[id];
  const std::uint32_t window = Load(entry.mainWindow);
  if (window != 0) {
    PostMessage(WindowFromNumber(window), WM_CORE_COMMAND, CORE_CMD_EXIT, CORE_EXIT_BY_CORE);
    if (id == APP_ID_VIDEO_PLAYER) {
      // The video player must have let go of the display before the caller goes on.
      for (int wait = 0; wait < kVideoPlayerWaits && Load(entry.mainWindow) != 0; ++wait) {
        std::this_thread::sleep_for(kVideoPlayerCheck);
      }
    }
    return;
  }
  if (Load(entry.watch) == 0 || Load(entry.ownerToken) != ProcessToken()) return;
  const HANDLE process = HandleFromValue(Load(entry.processHandle));
  if (process != nullptr) TerminateProcess(process, 0);
}
