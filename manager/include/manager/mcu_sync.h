// Waitable objects of the MCU link. Each can be closed: closing wakes every waiter at once and makes
// every later wait fail, so that the link can always be shut down without hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vemo::mcu {

class CClosableSemaphore {
 public:
  CClosableSemaphore(std::size_t initial, std::size_t maximum) : count_(initial), maximum_(maximum) {}

  // Takes one count; false once the semaphore is closed.
  bool Acquire() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return closed_ || count_ > 0; });
    if (closed_) return false;
    --count_;
    return true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      if (count_ < maximum_) ++count_;
    }
    cv_.notify_one();
  }
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    cv_.notify_all();
  }
  void Reset(std::size_t count) {
    std::lock_guard lock(mutex_);
    closed_ = false;
    count_ = count;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::size_t count_;
  const std::size_t maximum_;
  bool closed_ = false;
};

// An auto-reset event.
class CClosableEvent {
 public:
  enum class Wait { Set, TimedOut, Closed };

  void Set() {
    {
      std::lock_guard lock(mutex_);
      set_ = true;
    }
    cv_.notify_one();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    set_ = false;
  }
  Wait WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, timeout, [&] { return closed_ || set_; });
    if (closed_) return Wait::Closed;
    if (!set_) return Wait::TimedOut;
    set_ = false;
    return Wait::Set;
  }
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    cv_.notify_all();
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    closed_ = false;
    set_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_ = false;
  bool closed_ = false;
};

}  // namespace vemo::mcu
