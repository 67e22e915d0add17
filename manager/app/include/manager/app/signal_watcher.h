// SIGINT and SIGTERM as a request to close: the signals are blocked in every thread and taken by one
// watcher thread through a signalfd, which posts the request to the window thread. Nothing runs in a
// signal handler.
#pragma once

#include <base/unique_fd.h>

#include <functional>
#include <thread>

namespace vemo::manager {

class CSignalWatcher {
 public:
  // Blocks SIGINT and SIGTERM for the calling thread and the threads it starts later; call it first
  // thing in main, before any thread exists.
  static void BlockExitSignals();

  // onSignal runs on the watcher thread once per signal that arrives (it should only post).
  explicit CSignalWatcher(std::function<void()> onSignal);
  ~CSignalWatcher();
  CSignalWatcher(const CSignalWatcher&) = delete;
  CSignalWatcher& operator=(const CSignalWatcher&) = delete;

  bool Running() const { return thread_.joinable(); }

 private:
  void Run();

  std::function<void()> onSignal_;
  UniqueFd signals_;
  UniqueFd stop_;
  std::thread thread_;
};

}  // namespace vemo::manager
