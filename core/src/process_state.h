// What Core keeps per process: the mapping of the shared section and the process watcher, which
// waits on process handles that only this process holds.
#pragma once

#include "coredata.h"

#include <ipc/shared_section.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vemo::core {

class ProcessState {
 public:
  static ProcessState& Get();

  // The section of the current session (VEMO_SESSION). A process that changes its session (tests
  // do) gets the section of the new one; sections mapped before stay mapped until the process ends.
  CoreData& Data();
  std::uint64_t Token() const { return token_; }

  // Starts the watcher unless it runs. Deciding that it runs and starting it, like deciding that it
  // stops and stopping it, happen under one lock, so a watched start is never left unwatched.
  void EnsureWatcher();
  // True while this process's watcher thread runs.
  bool WatcherRunning();

  // The handles of the last start of an id made here. The shared entry holds only their values and
  // may be cleared by any process, so this process keeps them itself and closes them once the entry
  // no longer names them (or when a new start of the id replaces them).
  void Adopt(int id, HANDLE process, HANDLE thread);
  // Closes the held handles of every id whose entry no longer holds them.
  void Sweep(const CoreData& data);
  // Closes the held handles of `id` when they are those of `process`.
  void Release(int id, HANDLE process);

  ProcessState(const ProcessState&) = delete;
  ProcessState& operator=(const ProcessState&) = delete;
  ~ProcessState();

 private:
  ProcessState();
  void WaitForProcEnd(CoreData& data);
  // An entry whose process this process started with watch set and still holds.
  bool IsWatchedHere(const AppEntry& entry) const;
  // Whether the watcher has work: Manager's window is stored and some entry is watched here.
  bool HasWatchedEntry(const CoreData& data) const;

  const std::uint64_t token_;

  std::mutex sectionLock_;
  std::string sectionName_;
  CoreData* current_ = nullptr;
  std::vector<std::unique_ptr<ipc::SharedSection>> sections_;
  std::unique_ptr<CoreData> fallback_;  // when no section can be made: Core still works in-process

  struct HeldHandles {
    HANDLE process = nullptr;
    HANDLE thread = nullptr;
  };
  void CloseHeld(HeldHandles& held);
  std::mutex handlesLock_;
  HeldHandles held_[APP_ID_COUNT];

  std::mutex watcherLock_;
  std::condition_variable watcherStop_;
  bool stopping_ = false;
  bool watcherRunning_ = false;
  HANDLE stopEvent_ = nullptr;
  std::thread watcher_;
};

}  // namespace vemo::core
