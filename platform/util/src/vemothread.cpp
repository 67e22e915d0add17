/*
 * Runs ThreadProc on a thread that is asked to end, not forced: EndThread sets a flag and wakes
 * WaitForEnd, which the thread's own code has to call. All shared state is guarded by lock_, and
 * joins happen outside it because Run takes the lock to store the exit code.
 */
#include <util/vemothread.h>

#include <chrono>
#include <system_error>

CVemoThread::~CVemoThread() { EndThread(); }

int CVemoThread::StartThread() {
  std::thread finished;
  {
    std::lock_guard guard(lock_);
    if (running_) return 0;
    finished = std::move(thread_);
    endRequested_ = false;
    running_ = true;
  }
  // After Exit the old thread counts as not running but may still be inside Run, so it is joined
  // before a new one starts.
  if (finished.joinable()) finished.join();
  try {
    std::thread worker(&CVemoThread::Run, this);
    std::lock_guard guard(lock_);
    thread_ = std::move(worker);
  } catch (const std::system_error&) {
    std::lock_guard guard(lock_);
    running_ = false;
    return 0;
  }
  return 1;
}

void CVemoThread::EndThread() {
  std::thread worker;
  {
    std::lock_guard guard(lock_);
    endRequested_ = true;
    // A thread cannot join itself, so a call from inside only leaves the request; thread_ stays
    // for a later join.
    if (thread_.get_id() == std::this_thread::get_id()) {
      endAsked_.notify_all();
      return;
    }
    worker = std::move(thread_);
  }
  endAsked_.notify_all();
  if (worker.joinable()) worker.join();
}

int CVemoThread::WaitForEnd(unsigned long ms) {
  std::unique_lock guard(lock_);
  return endAsked_.wait_for(guard, std::chrono::milliseconds(ms), [this] { return endRequested_; }) ? 1 : 0;
}

int CVemoThread::IsRunning() const {
  std::lock_guard guard(lock_);
  return running_ ? 1 : 0;
}

unsigned long CVemoThread::GetExitCode() const {
  std::lock_guard guard(lock_);
  return exitCode_;
}

void CVemoThread::Exit() {
  std::lock_guard guard(lock_);
  running_ = false;
}

void CVemoThread::Run() {
  const unsigned long code = ThreadProc();
  std::lock_guard guard(lock_);
  exitCode_ = code;
  running_ = false;
}
