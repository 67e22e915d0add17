// The foreground window, keyboard focus, mouse capture, the cursor and hot keys.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <win/backend.h>
#include <win/queue.h>
#include <win/window.h>

#include "process_id.h"
#include "registry.h"
#include "text16.h"
#include "thread_queue.h"
#include "window_internal.h"

using namespace vemo::win;

// ---- activation, focus, capture ------------------------------------------------------------------

BOOL SetForegroundWindow(HWND hwnd) {
  // A foreign window is only raised through the backend: the registry's foreground and z-order
  // stay as they are, and no WM_ACTIVATE is sent from here.
  if (IsForeign(NumberOf(hwnd))) return CurrentBackend().RaiseForeignWindow(ForeignIdOf(NumberOf(hwnd))) ? TRUE : FALSE;
  // Activation applies to whole top-level windows, so a child handle is first resolved to the
  // top-level window above it.
  const HandleNumber top = TopLevelOf(NumberOf(hwnd));
  if (!top) return FALSE;
  HandleNumber old = 0;
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Find(top);
    if (!record) return FALSE;
    old = lock.data().foreground;
    // A recorded foreground window that no longer exists counts as none: it gets no WA_INACTIVE,
    // and the new window receives 0 in lParam.
    if (old && !lock.Find(old)) old = 0;
    lock.data().foreground = top;
    lock.PlaceInZOrder(record, 0);
  }
  // The registry lock ends with the block above, as a handler of these messages may call
  // GetForegroundWindow, which takes it again.
  NotifyOwnerDisplay(top);
  if (old != top) {
    if (old) Notify(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(top));
    Notify(top, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(old));
  }
  return TRUE;
}

HWND GetForegroundWindow() {
  Registry::Lock lock(TheRegistry());
  const HandleNumber foreground = lock.data().foreground;
  return lock.Find(foreground) ? HwndOf(foreground) : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  // Read before the switch, since afterwards it would give the new window. The result is also null
  // when the foreground belonged to another thread, so null does not prove failure.
  HWND old = GetActiveWindow();
  return SetForegroundWindow(hwnd) ? old : nullptr;
}

HWND GetActiveWindow() {
  HWND foreground = GetForegroundWindow();
  return foreground && OwnedByCallingThread(NumberOf(foreground)) ? foreground : nullptr;
}

HWND SetFocus(HWND hwnd) {
  ThreadQueue* queue = CurrentQueue();
  if (!queue) return nullptr;
  const HandleNumber number = NumberOf(hwnd);
  // Null passes this test and clears the focus; a window of another thread is refused.
  if (number && !OwnedByCallingThread(number)) return nullptr;
  const HandleNumber old = IsWindow(HwndOf(queue->focus)) ? queue->focus : 0;
  if (old == number) return HwndOf(old);
  // Both copies, the thread's and the session's, are set before any message goes out, so a
  // WM_KILLFOCUS handler that calls GetFocus already sees the new window.
  queue->focus = number;
  {
    Registry::Lock lock(TheRegistry());
    lock.data().focus = number;
  }
  if (old) SendMessage(HwndOf(old), WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (number) {
    SendMessage(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
    CurrentBackend().Focus(HwndOf(TopLevelOf(number)));
  }
  return HwndOf(old);
}

HWND GetFocus() {
  ThreadQueue* queue = CurrentQueue();
  return queue && IsWindow(HwndOf(queue->focus)) ? HwndOf(queue->focus) : nullptr;
}

BOOL GetGUIThreadInfo(DWORD thread_id, GUITHREADINFO* info) {
  if (!info) return FALSE;
  // The caller's cbSize survives the reset below; its value is not checked.
  const DWORD size = info->cbSize;
  *info = GUITHREADINFO{};
  info->cbSize = size;
  Registry::Lock lock(TheRegistry());
  const WindowRecord* foreground = lock.Find(lock.data().foreground);
  if (thread_id == 0) {
    // With no foreground window the call still succeeds, with all handles null.
    if (!foreground) return TRUE;
    thread_id = foreground->tid;
  }
  auto of_thread = [&](HandleNumber handle) -> const WindowRecord* {
    const WindowRecord* record = lock.Find(handle);
    return record && record->tid == thread_id ? record : nullptr;
  };
  if (foreground && foreground->tid == thread_id) info->hwndActive = HwndOf(foreground->handle);
  if (of_thread(lock.data().capture)) info->hwndCapture = HwndOf(lock.data().capture);
  // The session keeps one focus window; it is this thread's focus while it lies in the thread's
  // active window.
  if (info->hwndActive && of_thread(lock.data().focus)) {
    const WindowRecord* record = lock.Find(lock.data().focus);
    // Climbs from the focus window towards the active one: for an edit in a panel of the active
    // window, the third pass matches. It stops at a window that is not a child, and the depth
    // limit ends the walk if parent links form a loop.
    for (int depth = 0; record && depth < 64; ++depth) {
      if (record->handle == foreground->handle) {
        info->hwndFocus = HwndOf(lock.data().focus);
        break;
      }
      if (!lock.IsChild(*record)) break;
      record = lock.Find(record->parent);
    }
  }
  return TRUE;
}

HWND SetCapture(HWND hwnd) {
  HandleNumber old = 0;
  {
    Registry::Lock lock(TheRegistry());
    if (!lock.Find(NumberOf(hwnd))) return nullptr;
    old = lock.Find(lock.data().capture) ? lock.data().capture : 0;
    lock.data().capture = NumberOf(hwnd);
  }
  // Capturing the same window again sends no message, though the backend is still told.
  if (old && old != NumberOf(hwnd)) Notify(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  CurrentBackend().Capture(hwnd);
  return HwndOf(old);
}

BOOL ReleaseCapture() {
  HandleNumber old = 0;
  {
    Registry::Lock lock(TheRegistry());
    old = lock.Find(lock.data().capture) ? lock.data().capture : 0;
    lock.data().capture = 0;
  }
  if (old) Notify(old, WM_CAPTURECHANGED, 0, 0);
  CurrentBackend().Capture(nullptr);
  return TRUE;
}

HWND GetCapture() {
  Registry::Lock lock(TheRegistry());
  return lock.Find(lock.data().capture) ? HwndOf(lock.data().capture) : nullptr;
}

int ShowCursor(BOOL show) {
  int count;
  {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    count = process.cursor_count += show ? 1 : -1;
  }
  // Calls add up. From 0, two hides give -2; one show gives -1, still hidden, and only the second
  // show brings the cursor back.
  CurrentBackend().Cursor(count >= 0);
  return count;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  {
    Registry::Lock lock(TheRegistry());
    if (hwnd && !lock.Find(NumberOf(hwnd))) return FALSE;
    HotKeyRecord* free_slot = nullptr;
    for (auto& hotkey : lock.data().hotkeys) {
      // A slot with vk 0 is empty, and one whose process has ended is reusable, so a vanished
      // program does not keep its keys.
      const bool live = hotkey.vk != 0 && ProcessAlive(hotkey.pid);
      if (!live) {
        // The search goes on after a free slot is found, because a later slot may hold the same
        // key and modifiers.
        if (!free_slot) free_slot = &hotkey;
        continue;
      }
      if (hotkey.vk == vk && hotkey.modifiers == modifiers) return FALSE;  // taken
    }
    // Fails when the table is full, or for vk 0, which would mark the stored slot as empty.
    if (!free_slot || vk == 0) return FALSE;
    *free_slot = HotKeyRecord{NumberOf(hwnd), id, modifiers, vk, CurrentPid()};
  }
  CurrentBackend().RegisterHotKey(hwnd, id, modifiers, vk);
  return TRUE;
}

BOOL UnregisterHotKey(HWND hwnd, int id) {
  bool found = false;
  {
    Registry::Lock lock(TheRegistry());
    for (auto& hotkey : lock.data().hotkeys) {
      // RegisterHotKey does not refuse a repeated id, so one window and id may hold several slots;
      // the loop runs to the end to clear them all.
      if (hotkey.vk != 0 && hotkey.hwnd == NumberOf(hwnd) && hotkey.id == id) {
        hotkey = HotKeyRecord{};
        found = true;
      }
    }
  }
  if (found) CurrentBackend().UnregisterHotKey(hwnd, id);
  return found ? TRUE : FALSE;
}
