#include <ipc/sync.h>

#include <win/queue.h>

#include "thread_queue.h"

using namespace vemo::win;

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeout_ms, DWORD wake_mask, DWORD) {
  // The queue is always looked at for what is there, not only for what is new.
  return MsgWaitForMultipleObjects(count, handles, FALSE, timeout_ms, wake_mask);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms, DWORD wake_mask) {
  ThreadQueue* queue = CurrentQueue();
  if (!queue || (count > 0 && !handles) || count >= MAXIMUM_WAIT_OBJECTS) return WAIT_FAILED;
  const std::uint64_t start = SteadyMs();
  for (;;) {
    // Objects first, as the platform does: a signalled handle wins over a waiting message.
    if (count > 0) {
      const DWORD now = vemo::WaitForHandlesOrFds(count, handles, wait_all, nullptr, 0, 0);
      if (now == WAIT_FAILED || now < WAIT_OBJECT_0 + count) return now;
    }
    if (queue->HasMessages(wake_mask)) return WAIT_OBJECT_0 + count;
    DWORD wait = INFINITE;
    if (timeout_ms != INFINITE) {
      const std::uint64_t spent = SteadyMs() - start;
      if (spent >= timeout_ms) return WAIT_TIMEOUT;
      wait = static_cast<DWORD>(timeout_ms - spent);
    }
    // A timer that falls due is a message too.
    const int timer = (wake_mask & QS_TIMER) ? queue->MsToNextTimer() : -1;
    if (timer >= 0 && static_cast<DWORD>(timer) < wait) wait = static_cast<DWORD>(timer);
    const std::vector<int> fds = queue->PollFds();
    const DWORD woke =
        vemo::WaitForHandlesOrFds(count, handles, wait_all, fds.data(), static_cast<DWORD>(fds.size()), wait);
    queue->ClearWake();
    if (woke == WAIT_FAILED || woke < WAIT_OBJECT_0 + count) return woke;
  }
}
