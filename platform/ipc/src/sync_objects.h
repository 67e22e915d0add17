// The event and semaphore objects behind the handles of sync.h (private to the module).
#pragma once

#include <base/handle.h>
#include <base/unique_fd.h>
#include <base/wintypes.h>

#include <memory>
#include <mutex>
#include <string>

namespace vemo {

class EventObject : public KernelObject {
 public:
  virtual bool Set() = 0;
  virtual bool Reset() = 0;
};

// An event of this process: an eventfd whose counter is non-zero while the event is set.
class LocalEvent final : public EventObject {
 public:
  LocalEvent(UniqueFd fd, bool manualReset) : fd_(std::move(fd)), manualReset_(manualReset) {}
  static std::shared_ptr<LocalEvent> Create(bool manualReset, bool initialState);

  int PollFd() const override { return fd_.Get(); }
  bool TryAcquire() override;
  void UndoAcquire() override;
  bool Set() override;
  bool Reset() override;

 private:
  UniqueFd fd_;
  bool manualReset_;
};

// An event shared by every process of the session: a FIFO in the runtime folder that holds a
// byte while the event is set. The pipe's content lives as long as any process holds it open,
// which matches the lifetime of a named event. The reset mode is recorded in the FIFO's mode
// (group-write bit = manual reset) so that every opener agrees with the creator.
class NamedEvent final : public EventObject {
 public:
  NamedEvent(UniqueFd fd, bool manualReset) : fd_(std::move(fd)), manualReset_(manualReset) {}
  // Opens or creates; `created` tells which. Null with the last error set on failure.
  static std::shared_ptr<NamedEvent> OpenOrCreate(const std::string& name, bool manualReset, bool initialState,
                                                  bool& created);

  int PollFd() const override { return fd_.Get(); }
  bool TryAcquire() override;
  void UndoAcquire() override;
  bool Set() override;
  bool Reset() override;

 private:
  bool Drain();

  UniqueFd fd_;
  bool manualReset_;
};

class SemaphoreObject final : public KernelObject {
 public:
  SemaphoreObject(UniqueFd fd, LONG count, LONG maximum) : fd_(std::move(fd)), count_(count), maximum_(maximum) {}
  static std::shared_ptr<SemaphoreObject> Create(LONG initialCount, LONG maximumCount);

  int PollFd() const override { return fd_.Get(); }
  bool TryAcquire() override;
  void UndoAcquire() override;
  bool Release(LONG count, LONG* previous);

 private:
  UniqueFd fd_;
  std::mutex mutex_;
  LONG count_;
  LONG maximum_;
};

}  // namespace vemo
