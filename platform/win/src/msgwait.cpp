#include <win/queue.h>

#include "thread_queue.h"

// The synchronisation objects: each handle has a descriptor that is readable while it is
// signalled, and a way to take it (an auto-reset event or a semaphore is consumed by the take).
int HandlePollFd(HANDLE handle) __attribute__((weak));
bool HandleTryAcquire(HANDLE handle) __attribute__((weak));

namespace {

constexpr DWORD kWaitObject0 = 0x00000000;
constexpr DWORD kWaitTimeout = 0x00000102;
constexpr DWORD kWaitFailed = 0xFFFFFFFF;

}  // namespace

using namespace vemo::win;

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeout_ms, DWORD wake_mask, DWORD) {
  ThreadQueue* queue = CurrentQueue();
  if (!queue || (count > 0 && (!handles || !HandlePollFd || !HandleTryAcquire)) || count > 63) return kWaitFailed;
  std::vector<int> fds;
  for (DWORD i = 0; i < count; ++i) {
    const int fd = HandlePollFd(handles[i]);
    if (fd < 0) return kWaitFailed;
    fds.push_back(fd);
  }
  const std::uint64_t start = NowMs();
  for (;;) {
    for (DWORD i = 0; i < count; ++i) {
      if (HandleTryAcquire(handles[i])) return kWaitObject0 + i;
    }
    if (queue->HasMessages(wake_mask)) return kWaitObject0 + count;
    int wait = -1;
    if (timeout_ms != INFINITE) {
      const std::uint64_t spent = NowMs() - start;
      if (spent >= timeout_ms) return kWaitTimeout;
      wait = static_cast<int>(timeout_ms - spent);
    }
    queue->Wait(wait, fds);
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms,
                                DWORD wake_mask) {
  // Waiting for all objects and a message at once is not used here; one object or the queue is.
  if (wait_all && count > 1) return kWaitFailed;
  return MsgWaitForMultipleObjectsEx(count, handles, timeout_ms, wake_mask, 0);
}
