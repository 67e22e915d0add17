#include "process_state.h"

#include "registry_internal.h"

#include <core/vemocore.h>

#include <ipc/process.h>
#include <ipc/sync.h>
#include <win/window.h>

#include <random>

namespace vemo::core {
namespace {

constexpr std::string_view kSectionName = "coredata";
constexpr DWORD kProcessWaitMs = 2000;

std::uint64_t NewToken() {
  std::random_device random;
  std::uint64_t token = 0;
  while (token == 0) token = (static_cast<std::uint64_t>(random()) << 32) ^ random();
  return token;
}

}  // namespace

ProcessState& ProcessState::Get() {
  static ProcessState state;
  return state;
}

ProcessState::ProcessState() : token_(NewToken()) {
  // The watcher posts through the window layer until it is joined in our destructor, so the window
  // layer must be set up before us (and so be torn down after us).
  IsWindow(nullptr);
}

ProcessState::~ProcessState() {
  std::thread watcher;
  {
    std::lock_guard guard(watcherLock_);
    stopping_ = true;
    if (stopEvent_ != nullptr) SetEvent(stopEvent_);
    watcher = std::move(watcher_);
  }
  if (watcher.joinable()) watcher.join();
  if (stopEvent_ != nullptr) CloseHandle(stopEvent_);
}

CoreData& ProcessState::Data() {
  std::lock_guard guard(sectionLock_);
  const std::string name = ipc::SharedSection::ObjectName(kSectionName);
  if (current_ != nullptr && name == sectionName_) return *current_;
  auto section = ipc::SharedSection::Open(kSectionName, sizeof(CoreData));
  if (section != nullptr) {
    current_ = static_cast<CoreData*>(section->data());
    sections_.push_back(std::move(section));
  } else {
    if (fallback_ == nullptr) fallback_ = std::make_unique<CoreData>();
    current_ = fallback_.get();
  }
  sectionName_ = name;
  return *current_;
}

void ProcessState::EnsureWatcher() {
  std::lock_guard guard(watcherLock_);
  if (watcherRunning_ || stopping_) return;
  // A watcher that decided to stop has left its loop; collect it before starting the next.
  if (watcher_.joinable()) watcher_.join();
  if (stopEvent_ == nullptr) stopEvent_ = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  CoreData& data = Data();
  watcherRunning_ = true;
  Store(data.watcherFlag, 1u);
  watcher_ = std::thread([this, &data] { WaitForProcEnd(data); });
}

bool ProcessState::WatcherRunning() {
  std::lock_guard guard(watcherLock_);
  return watcherRunning_;
}

bool ProcessState::HasWatchedEntry(const CoreData& data) const {
  if (Load(data.apps[APP_ID_MANAGER].mainWindow) == 0) return false;
  for (int id = 1; id < APP_ID_COUNT; ++id) {
    if (IsWatchedHere(data.apps[id])) return true;
  }
  return false;
}

bool ProcessState::IsWatchedHere(const AppEntry& entry) const {
  return Load(entry.processHandle) != 0 && Load(entry.watch) != 0 && Load(entry.ownerToken) == token_;
}

void ProcessState::WaitForProcEnd(CoreData& data) {
  for (;;) {
    {
      // Leaving is decided under the same lock that RunApp takes to start a watcher.
      std::lock_guard guard(watcherLock_);
      if (stopping_ || !HasWatchedEntry(data)) {
        watcherRunning_ = false;
        Store(data.watcherFlag, 0u);
        return;
      }
    }
    for (int id = 1; id < APP_ID_COUNT; ++id) {
      AppEntry& entry = data.apps[id];
      if (!IsWatchedHere(entry)) continue;
      const HANDLE process = HandleFromValue(Load(entry.processHandle));
      const HANDLE handles[2] = {process, stopEvent_};
      const DWORD result = WaitForMultipleObjects(2, handles, FALSE, kProcessWaitMs);
      if (result == WAIT_OBJECT_0 + 1) break;  // stopping
      if (result == WAIT_TIMEOUT) continue;
      // Ended, or a handle that can no longer be waited on: either way the entry is done, unless a
      // new start has taken the entry over meanwhile (it closed the old handles itself).
      std::uint64_t expected = ValueOfHandle(process);
      if (!std::atomic_ref<std::uint64_t>(entry.processHandle).compare_exchange_strong(expected, 0)) continue;
      CloseHandle(process);
      const HANDLE thread = HandleFromValue(Load(entry.threadHandle));
      if (thread != nullptr) CloseHandle(thread);
      Store(entry.threadHandle, std::uint64_t{0});
      SetAppStatusIn(data, id, APP_STATUS_NONE);
    }
  }
}

}  // namespace vemo::core
