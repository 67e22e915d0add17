// What the pipelines' buses report, reduced to the few facts the mixer acts on, and the queue
// that carries them from GStreamer's threads to the mixer's worker thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace vemo::sound {

struct BusEvent {
  enum class Kind { Playing, SegmentDone, EndOfStream, Error };
  uint64_t voiceId = 0;
  int handle = 0;  // the play the voice was serving when the message was posted
  Kind kind = Kind::Playing;
};

class BusEventQueue {
 public:
  void Push(const BusEvent& event) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      events_.push_back(event);
    }
    ready_.notify_one();
  }

  // Blocks until an event arrives; nullopt once the queue is closed.
  std::optional<BusEvent> Pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !events_.empty(); });
    if (closed_) return std::nullopt;
    BusEvent event = events_.front();
    events_.pop_front();
    return event;
  }

  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      events_.clear();
    }
    ready_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<BusEvent> events_;
  bool closed_ = false;
};

}  // namespace vemo::sound
