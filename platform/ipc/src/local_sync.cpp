// Events and semaphores of one process, on eventfd.
#include "sync_objects.h"

#include <base/error.h>

#include <sys/eventfd.h>

#include <cerrno>
#include <cstdint>

namespace vemo {

std::shared_ptr<LocalEvent> LocalEvent::Create(bool manualReset, bool initialState) {
  UniqueFd fd(eventfd(initialState ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!fd) return FailWithErrno(std::shared_ptr<LocalEvent>(), errno);
  return std::make_shared<LocalEvent>(std::move(fd), manualReset);
}

bool LocalEvent::TryAcquire() {
  if (manualReset_) return IsReadableNow(fd_.Get());
  // Reading an eventfd takes its whole counter, so repeated sets wake one waiter only.
  std::uint64_t value = 0;
  return ::read(fd_.Get(), &value, sizeof value) == sizeof value;
}

// Puts back what TryAcquire took; a manual-reset event lost nothing there, so it needs no new
// signal.
void LocalEvent::UndoAcquire() {
  if (!manualReset_) Set();
}

bool LocalEvent::Set() {
  const std::uint64_t one = 1;
  // EAGAIN means the counter is at its limit, so the event is already set and the call still
  // succeeds.
  if (::write(fd_.Get(), &one, sizeof one) != sizeof one && errno != EAGAIN) return FailWithErrno(false, errno);
  return true;
}

bool LocalEvent::Reset() {
  std::uint64_t value = 0;
  // EAGAIN here means the counter was zero already, so resetting an unset event succeeds.
  if (::read(fd_.Get(), &value, sizeof value) < 0 && errno != EAGAIN) return FailWithErrno(false, errno);
  return true;
}

std::shared_ptr<SemaphoreObject> SemaphoreObject::Create(LONG initialCount, LONG maximumCount) {
  // With EFD_SEMAPHORE each read takes one from the counter, so an initial count of 3 lets three
  // acquires through before a read fails.
  UniqueFd fd(eventfd(static_cast<unsigned>(initialCount), EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE));
  if (!fd) return FailWithErrno(std::shared_ptr<SemaphoreObject>(), errno);
  return std::make_shared<SemaphoreObject>(std::move(fd), initialCount, maximumCount);
}

bool SemaphoreObject::TryAcquire() {
  // The lock keeps count_ in step with the descriptor's counter, which Release changes under the
  // same mutex.
  std::lock_guard lock(mutex_);
  std::uint64_t value = 0;
  if (::read(fd_.Get(), &value, sizeof value) != sizeof value) return false;
  --count_;
  return true;
}

void SemaphoreObject::UndoAcquire() { Release(1, nullptr); }

bool SemaphoreObject::Release(LONG count, LONG* previous) {
  std::lock_guard lock(mutex_);
  if (count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Subtracting avoids the overflow that count_ + count could cause. With a maximum of 5 and a
  // count of 3, releasing 3 is refused because 3 > 2, and nothing is added.
  if (count > maximum_ - count_) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return false;
  }
  const auto add = static_cast<std::uint64_t>(count);
  if (::write(fd_.Get(), &add, sizeof add) != sizeof add) return FailWithErrno(false, errno);
  // Stored before count_ grows, and only once the write has succeeded.
  if (previous) *previous = count_;
  count_ += count;
  return true;
}

}  // namespace vemo
