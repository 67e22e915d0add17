// One thread that runs the link's sends and exchanges in the order they were asked for, so that the window
// thread never waits for the receiver.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vemo::stelmar {

class LinkWorker {
 public:
  LinkWorker();
  ~LinkWorker();
  LinkWorker(const LinkWorker&) = delete;
  LinkWorker& operator=(const LinkWorker&) = delete;

  void Post(std::function<void()> job);
  // Runs what is queued, then ends the thread. Later posts are dropped.
  void Finish();
  // True once nothing is queued or running (for tests).
  bool WaitIdle(std::chrono::milliseconds timeout);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool finishing_ = false;
  std::thread thread_;
};

}  // namespace vemo::stelmar
