// Win32-style events, semaphores, waits and critical sections.
#include <ipc/sync.h>

#include "sync_objects.h"

#include <base/strings.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

// An unnamed event belongs to this process alone; a named one goes through NamedEvent. Only null
// counts as unnamed, so an empty string takes the named path.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name == nullptr) {
    auto event = vemo::LocalEvent::Create(manualReset != FALSE, initialState != FALSE);
    if (!event) return nullptr;
    SetLastError(ERROR_SUCCESS);
    return vemo::RegisterHandle(std::move(event));
  }
  bool created = false;
  auto event =
      vemo::NamedEvent::OpenOrCreate(vemo::WideToUtf8(name), manualReset != FALSE, initialState != FALSE, created);
  if (!event) return nullptr;
  HANDLE handle = vemo::RegisterHandle(std::move(event));
  // Written last, so the caller can read whether the event was created here or existed already;
  // both cases return the handle.
  SetLastError(created ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
  return handle;
}

// Local and named events share the EventObject base, so one lookup serves both kinds, here and in
// ResetEvent and PulseEvent.
BOOL SetEvent(HANDLE event) {
  const auto object = vemo::LookupHandleAs<vemo::EventObject>(event);
  return object && object->Set() ? TRUE : FALSE;
}

BOOL ResetEvent(HANDLE event) {
  const auto object = vemo::LookupHandleAs<vemo::EventObject>(event);
  return object && object->Reset() ? TRUE : FALSE;
}

BOOL PulseEvent(HANDLE event) {
  const auto object = vemo::LookupHandleAs<vemo::EventObject>(event);
  if (!object || !object->Set()) return FALSE;
  // Give waiters that are blocked right now a chance to take it before it is reset.
  std::this_thread::yield();
  return object->Reset() ? TRUE : FALSE;
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name) {
  // Starting at 0 of 1 is valid, with nothing available yet; 2 of 1 is refused, and so is a
  // maximum of 0.
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (name != nullptr) {
    // No part of the system shares a semaphore between processes.
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  auto semaphore = vemo::SemaphoreObject::Create(initialCount, maximumCount);
  if (!semaphore) return nullptr;
  return vemo::RegisterHandle(std::move(semaphore));
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
  const auto object = vemo::LookupHandleAs<vemo::SemaphoreObject>(semaphore);
  return object && object->Release(releaseCount, previousCount) ? TRUE : FALSE;
}

namespace vemo {

namespace {

using Objects = std::vector<std::shared_ptr<KernelObject>>;

// Takes every object or none: a wait for all that finds one object gone again gives the others back.
bool TryAcquireAll(const Objects& objects) {
  // The first pass only looks: while one object is unsignalled nothing is taken, which leaves
  // taking and giving back for the case where another waiter gets in between the passes.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!IsReadableNow(objects[i]->PollFd())) return false;
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // If objects[2] fails, the loop below undoes 1 and then 0; objects[2] was not acquired, so it
    // is not undone.
    if (!objects[i]->TryAcquire()) {
      while (i-- > 0) objects[i]->UndoAcquire();
      return false;
    }
  }
  return true;
}

}  // namespace

// Tries the handles, sleeps in poll, then tries again, because a readable descriptor reserves
// nothing: another waiter may take the object first. The result is WAIT_OBJECT_0 + i for handle i,
// or WAIT_OBJECT_0 when all were taken. With two handles, a ready extra descriptor gives
// WAIT_OBJECT_0 + 2, whichever extra it was, and its data is left unread.
DWORD WaitForHandlesOrFds(DWORD count, const HANDLE* handles, BOOL waitAll, const int* extraFds, DWORD extraCount,
                          DWORD milliseconds) {
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && handles == nullptr) || (extraCount > 0 && extraFds == nullptr) ||
      count + extraCount == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  Objects objects;
  objects.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    auto object = LookupHandle(handles[i]);
    if (!object || object->PollFd() < 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // The shared pointers keep the objects alive through the wait even if another thread closes
    // their handles.
    objects.push_back(std::move(object));
  }

  using Clock = std::chrono::steady_clock;
  const bool forever = milliseconds == INFINITE;
  // One fixed deadline, so that repeated wake-ups do not lengthen the wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  std::vector<pollfd> fds;
  for (;;) {
    if (waitAll) {
      // The count test matters: TryAcquireAll returns true for an empty list, which would end the
      // wait before the extra descriptors were looked at.
      if (count > 0 && TryAcquireAll(objects)) return WAIT_OBJECT_0;
    } else {
      for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->TryAcquire()) return WAIT_OBJECT_0 + i;
      }
    }

    int timeout = -1;
    if (!forever) {
      // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and report
      // WAIT_TIMEOUT too early.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      timeout = left > 0 ? static_cast<int>(left) : 0;
    }

    // For a wait on all, only the objects not yet signalled are watched, so that one signalled
    // object does not turn the wait into a busy loop.
    fds.clear();
    for (const auto& object : objects) {
      if (!waitAll || !IsReadableNow(object->PollFd())) fds.push_back({object->PollFd(), POLLIN, 0});
    }
    const std::size_t firstExtra = fds.size();
    for (DWORD i = 0; i < extraCount; ++i) fds.push_back({extraFds[i], POLLIN, 0});

    const int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      SetLastError(ErrorFromErrno(errno));
      return WAIT_FAILED;
    }
    if (ready == 0) {
      // With milliseconds 0 this is reached after one try of the handles and one poll, so such a
      // call tests without blocking.
      if (timeout == 0) return WAIT_TIMEOUT;
      continue;  // woke early; the deadline decides
    }
    // A signalled handle wins over an extra descriptor: try the handles once more first.
    if (!waitAll) {
      for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->TryAcquire()) return WAIT_OBJECT_0 + i;
      }
    }
    for (std::size_t k = firstExtra; k < fds.size(); ++k) {
      if (fds[k].revents & POLLNVAL) {  // a closed descriptor would make every poll return at once
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
      }
      if (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) return WAIT_OBJECT_0 + count;
    }
  }
}

}  // namespace vemo

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return vemo::WaitForHandlesOrFds(1, &handle, FALSE, nullptr, 0, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return vemo::WaitForHandlesOrFds(count, handles, waitAll, nullptr, 0, milliseconds);
}

// This and DeleteCriticalSection leave the section's mutex untouched: initialising again does not
// reset it, and deleting does not release it.
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) { return section->mutex.try_lock() ? TRUE : FALSE; }
