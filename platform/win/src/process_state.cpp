/*
 * Ties threads, windows and messages together within one process. Each thread owns its queue
 * through a thread-local holder, made on first use of CurrentQueue; the process table lets other
 * threads find it. Window procedures are called with the process table unlocked, after message
 * payloads have been turned back into the pointers they expect. SyncBackend carries registry state
 * to the backend, and MarkInvalid records areas to repaint, here or in the process that owns the
 * window. Where both locks are held, the process mutex is taken before the registry lock.
 */
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include <win/backend.h>
#include <win/dbt.h>

#include "process_id.h"
#include "registry.h"
#include "thread_queue.h"

namespace vemo::win {
namespace {

// Owns the calling thread's queue; at thread exit the queue goes, and so do the windows the thread
// still owns (their records would otherwise outlive their owner).
class QueueHolder {
 public:
  ~QueueHolder() {
    if (!queue_ || queue_->pid() != CurrentPid()) return;
    const std::uint32_t tid = queue_->tid();
    std::vector<HandleNumber> owned;
    {
      // The handles are gathered first, so that the registry is locked only after the process
      // table is released.
      auto& process = ProcessState::Get();
      std::lock_guard lock(process.mutex);
      process.queues.erase(tid);
      for (auto it = process.windows.begin(); it != process.windows.end();) {
        if (it->second.tid == tid) {
          owned.push_back(it->first);
          it = process.windows.erase(it);
        } else {
          ++it;
        }
      }
    }
    if (Registry* registry = Registry::Get(); registry && !owned.empty()) {
      Registry::Lock lock(*registry);
      for (const HandleNumber hwnd : owned) {
        // The record may be gone already, in which case Find gives null.
        if (WindowRecord* record = lock.Find(hwnd)) lock.Free(record);
      }
    }
  }

  // Returns null if there is no queue and create is false, or if a new queue cannot start.
  ThreadQueue* Get(bool create) {
    if (queue_ && queue_->pid() != CurrentPid()) {
      // Inherited through fork from the thread that forked: that queue is the parent's.
      queue_->Abandon();
      new std::shared_ptr<ThreadQueue>(std::move(queue_));  // never destroyed: its state is not ours
    }
    if (!queue_ && create) {
      auto queue = std::make_shared<ThreadQueue>(CurrentPid(), GetCurrentThreadId());
      // The queue is entered in the table only once it has started. After a failure queue_ stays
      // empty, so the next call tries again.
      if (!queue->Start()) return nullptr;
      auto& process = ProcessState::Get();
      std::lock_guard lock(process.mutex);
      process.queues[queue->tid()] = queue;
      queue_ = std::move(queue);
    }
    return queue_.get();
  }

 private:
  std::shared_ptr<ThreadQueue> queue_;
};

QueueHolder& Holder() {
  thread_local QueueHolder holder;
  return holder;
}

}  // namespace

ProcessState& ProcessState::Get() {
  static std::mutex mutex;
  static ProcessState* state = nullptr;
  // After a fork the inherited state is left as it is, not deleted: its mutex may have been held
  // by a parent thread that does not exist here.
  std::lock_guard lock(mutex);
  // A forked child starts with empty tables: the windows and queues it inherited are its parent's.
  if (!state || state->pid_ != CurrentPid()) state = new ProcessState();
  return *state;
}

ThreadQueue* CurrentQueue() { return Holder().Get(true); }

ThreadQueue* ExistingQueue() { return Holder().Get(false); }

std::shared_ptr<ThreadQueue> QueueOfThread(std::uint32_t tid) {
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  auto it = process.queues.find(tid);
  // The table does not keep queues alive. The caller gets a share, so the queue lasts while in use
  // even if its thread ends meanwhile.
  return it == process.queues.end() ? nullptr : it->second.lock();
}

LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc = nullptr;
  {
    // The procedure is looked up under the lock but called without it, since it may itself call
    // BeginPaint, which takes the same mutex. An unknown window answers 0.
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.windows.find(NumberOf(hwnd));
    if (it != process.windows.end()) proc = it->second.proc;
  }
  return proc ? proc(hwnd, msg, wparam, lparam) : 0;
}

// The pointers passed in lParam lead to local copies, valid only until the window procedure
// returns.
LRESULT CallProcWithPayload(const MSG& msg, const std::vector<std::byte>& payload) {
  if (msg.message == WM_COPYDATA) {
    // The first eight bytes are dwData and the rest is the data: a payload of 20 bytes gives a
    // cbData of 12.
    if (payload.size() < sizeof(std::uint64_t)) return 0;
    std::uint64_t tag;
    std::memcpy(&tag, payload.data(), sizeof(tag));
    std::vector<std::byte> data(payload.begin() + sizeof(tag), payload.end());
    COPYDATASTRUCT copy;
    copy.dwData = static_cast<ULONG_PTR>(tag);
    copy.cbData = static_cast<DWORD>(data.size());
    copy.lpData = data.empty() ? nullptr : data.data();
    return CallProc(msg.hwnd, msg.message, msg.wParam, reinterpret_cast<LPARAM>(&copy));
  }
  if (msg.message == WM_DEVICECHANGE) {
    // The record as it arrived, in storage aligned for it; a short or inconsistent one is dropped.
    if (!DeviceEventHasRecord(msg.wParam) || payload.size() < sizeof(DEV_BROADCAST_HDR)) {
      return CallProc(msg.hwnd, msg.message, msg.wParam, 0);
    }
    // Rounds up to whole headers: with a header of 12 bytes, a payload of 20 takes two elements,
    // 24 bytes.
    std::vector<DEV_BROADCAST_HDR> record((payload.size() + sizeof(DEV_BROADCAST_HDR) - 1) / sizeof(DEV_BROADCAST_HDR));
    std::memcpy(record.data(), payload.data(), payload.size());
    // The size field is replaced by the number of bytes that arrived, so a receiver that goes by
    // it stays within the copy.
    record.front().dbch_size = static_cast<DWORD>(payload.size());
    return CallProc(msg.hwnd, msg.message, msg.wParam, reinterpret_cast<LPARAM>(record.data()));
  }
  if (msg.message == WM_SETTEXT) {
    // Bytes that do not fill a whole character are dropped: with a wchar_t of 4 bytes, 10 bytes
    // give two characters.
    std::wstring text(payload.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), payload.data(), text.size() * sizeof(wchar_t));
    text = text.c_str();  // up to the first terminator
    return CallProc(msg.hwnd, msg.message, msg.wParam, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return CallProc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Does nothing for child windows and for windows of other processes. The values are copied under
// the lock and the backend is called after it is released.
void SyncBackend(HandleNumber hwnd) {
  RECT rect{};
  bool visible = false;
  bool foreground = false;
  HandleNumber above = 0;
  {
    Registry* registry = Registry::Get();
    if (!registry) return;
    Registry::Lock lock(*registry);
    WindowRecord* record = lock.Find(hwnd);
    if (!record || record->pid != CurrentPid() || lock.IsChild(*record)) return;
    rect = record->rect;
    visible = (record->style & WS_VISIBLE) != 0;
    foreground = lock.data().foreground == hwnd;
    HandleNumber previous = 0;
    // Siblings come topmost first, so the last one seen before this window lies directly above it;
    // 0 means that none does.
    for (const WindowRecord* sibling : lock.Children(0)) {
      if (sibling->handle == hwnd) break;
      previous = sibling->handle;
    }
    above = previous;
  }
  Backend& backend = CurrentBackend();
  backend.PositionChanged(HwndOf(hwnd), rect, HwndOf(above));
  backend.Show(HwndOf(hwnd), visible);
  if (foreground) backend.Focus(HwndOf(hwnd));
}

// A null rect means the whole window, in client coordinates.
void MarkInvalid(HandleNumber hwnd, const RECT* rect, bool erase) {
  std::uint32_t tid = 0;
  bool local = false;
  {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.windows.find(hwnd);
    if (it != process.windows.end()) {
      local = true;
      tid = it->second.tid;
      WindowLocal& window = it->second;
      RECT area{};
      if (rect) {
        area = *rect;
      } else {
        Registry* registry = Registry::Get();
        if (registry) {
          Registry::Lock registry_lock(*registry);
          if (WindowRecord* record = registry_lock.Find(hwnd)) {
            area = RECT{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
          }
        }
      }
      // One rectangle is kept, not a list: {0,0,10,10} joined with {50,50,60,60} becomes
      // {0,0,60,60}.
      if (window.has_invalid) {
        RECT joined;
        UnionRect(&joined, &window.invalid, &area);
        window.invalid = joined;
      } else {
        window.invalid = area;
      }
      window.has_invalid = true;
      // Once asked for, erasing stays pending until BeginPaint takes the flag, even if later calls
      // do not ask for it.
      window.erase = window.erase || erase;
    }
  }
  if (local) {
    // Must come after the block above, because QueueOfThread locks the same mutex.
    if (auto queue = QueueOfThread(tid)) queue->NeedsPaint(hwnd);
    return;
  }
  Registry* registry = Registry::Get();
  if (!registry) return;
  std::uint32_t owner = 0;
  {
    Registry::Lock lock(*registry);
    if (WindowRecord* record = lock.Find(hwnd)) owner = record->tid;
  }
  if (owner == 0) return;
  WireHeader header = MakeWireHeader(WireKind::kInvalidate, hwnd);
  header.wparam = erase ? 1 : 0;
  std::span<const std::byte> payload;
  // A null rect travels as an empty payload.
  if (rect) {
    header.payload_size = sizeof(RECT);
    payload = std::span(reinterpret_cast<const std::byte*>(rect), sizeof(RECT));
  }
  SendDatagram(owner, header, payload, {.timeout_ms = kNoticeTimeoutMs});
}

}  // namespace vemo::win
