/*
 * Runs posted jobs one at a time on a single thread, first in, first out. The mutex guards the
 * queue and both flags, and the one condition variable signals new work, finishing and idleness
 * alike.
 */
#include "link_worker.h"

namespace vemo::stelmar {

LinkWorker::LinkWorker() : thread_(&LinkWorker::Run, this) {}

LinkWorker::~LinkWorker() { Finish(); }

void LinkWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (finishing_) return;
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void LinkWorker::Finish() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool LinkWorker::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return jobs_.empty() && !busy_; });
}

void LinkWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return finishing_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // finishing with nothing left
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // The lock is released while the job runs, so others can post meanwhile; busy_ keeps WaitIdle
    // from taking the emptied queue for idle.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace vemo::stelmar
