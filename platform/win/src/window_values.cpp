// Window text, class name and the per-window values.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <base/strings.h>
#include <win/backend.h>
#include <win/queue.h>
#include <win/window.h>

#include "process_id.h"
#include "registry.h"
#include "text16.h"
#include "thread_queue.h"
#include "window_internal.h"

using namespace vemo::win;

int GetClassName(HWND hwnd, LPWSTR out, int max_count) {
  if (!out || max_count <= 0) return 0;
  std::wstring name;
  {
    Registry::Lock lock(TheRegistry());
    const WindowRecord* record = lock.Find(NumberOf(hwnd));
    if (!record) return 0;
    // Copied out under the lock, because the record may be changed or removed once it is released.
    name = LoadUtf16(record->class_name, kClassChars);
  }
  return vemo::CopyText(name, out, static_cast<std::size_t>(max_count));
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  // The text goes through the window procedure as a message, so a window can handle WM_SETTEXT in
  // its own way. A null text is sent as an empty one.
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR out, int max_count) {
  if (!out || max_count <= 0) return 0;
  const auto owner = OwnerOf(NumberOf(hwnd));
  if (!owner) return 0;
  // In this process the window is asked, so its own WM_GETTEXT handling counts. The caller's
  // buffer means nothing in another process, so for windows there the title kept in the registry
  // is read instead, at most kTitleChars units of it.
  if (owner->pid == CurrentPid()) {
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count), reinterpret_cast<LPARAM>(out)));
  }
  std::wstring text;
  {
    Registry::Lock lock(TheRegistry());
    const WindowRecord* record = lock.Find(NumberOf(hwnd));
    if (!record) return 0;
    text = LoadUtf16(record->title, kTitleChars);
  }
  return vemo::CopyText(text, out, static_cast<std::size_t>(max_count));
}

int GetWindowTextLength(HWND hwnd) {
  const auto owner = OwnerOf(NumberOf(hwnd));
  if (!owner) return 0;
  // Follows the same split as GetWindowText, so the length matches the source the text would come
  // from. The message is sent before the registry is locked.
  if (owner->pid == CurrentPid()) return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  return record ? static_cast<int>(LoadUtf16(record->title, kTitleChars).size()) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  const HandleNumber number = NumberOf(hwnd);
  // The procedure, the instance and the extra bytes (indexes from 0 up) live in this process's own
  // table; the remaining values are in the registry record. A window not in the table gives 0 for
  // the first group.
  if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index >= 0) {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.windows.find(number);
    if (it == process.windows.end()) return 0;
    if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(it->second.proc);
    if (index == GWLP_HINSTANCE) return reinterpret_cast<LONG_PTR>(it->second.instance);
    const auto& extra = it->second.extra;
    // The whole value must fit: with 16 extra bytes and an 8-byte LONG_PTR, index 8 is accepted (8
    // + 8 = 16) and index 9 is refused.
    if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > extra.size()) return 0;
    LONG_PTR value;
    // Copied bytewise because the index need not be aligned for a LONG_PTR.
    std::memcpy(&value, extra.data() + index, sizeof(value));
    return value;
  }
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(number);
  if (!record) return 0;
  switch (index) {
    case GWLP_USERDATA: return static_cast<LONG_PTR>(record->userdata);
    // Where LONG is 32 bits wide, a style with its top bit set, such as WS_POPUP, comes back as a
    // negative number.
    case GWL_STYLE: return static_cast<LONG>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG>(record->ex_style);
    case GWLP_ID: return record->id;
    case GWLP_HWNDPARENT: return static_cast<LONG_PTR>(record->parent);
    default: return 0;
  }
}

// Returns the previous value, and also 0 on failure, so a caller cannot tell a failed call from a
// former value of 0 by the result alone.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  const HandleNumber number = NumberOf(hwnd);
  if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index >= 0) {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.windows.find(number);
    if (it == process.windows.end()) return 0;
    LONG_PTR old = 0;
    if (index == GWLP_WNDPROC) {
      // A null procedure is refused and the current one stays in place.
      if (!value) return 0;
      old = reinterpret_cast<LONG_PTR>(it->second.proc);
      it->second.proc = reinterpret_cast<WNDPROC>(value);
    } else if (index == GWLP_HINSTANCE) {
      old = reinterpret_cast<LONG_PTR>(it->second.instance);
      it->second.instance = reinterpret_cast<HINSTANCE>(value);
    } else {
      auto& extra = it->second.extra;
      if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > extra.size()) return 0;
      // The old bytes must be read before the new ones overwrite them.
      std::memcpy(&old, extra.data() + index, sizeof(old));
      std::memcpy(extra.data() + index, &value, sizeof(value));
    }
    return old;
  }
  Registry::Lock lock(TheRegistry());
  WindowRecord* record = lock.Find(number);
  if (!record) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_USERDATA:
      old = static_cast<LONG_PTR>(record->userdata);
      record->userdata = value;
      break;
    case GWL_STYLE:
      old = static_cast<LONG>(record->style);
      // Replaces the whole style word without sending messages or repainting, so callers changing
      // one flag must pass the other bits back in. ShowWindow and EnableWindow are the ways to
      // change visibility and enabling with their notifications.
      record->style = static_cast<std::uint32_t>(value);
      break;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(record->ex_style);
      record->ex_style = static_cast<std::uint32_t>(value);
      break;
    case GWLP_ID:
      old = record->id;
      record->id = static_cast<std::int32_t>(value);
      break;
    case GWLP_HWNDPARENT:
      old = static_cast<LONG_PTR>(record->parent);
      // Sets the parent of a child or the owner of another window, and unlike SetParent leaves the
      // z-order alone.
      record->parent = static_cast<HandleNumber>(value);
      break;
    default: break;
  }
  return old;
}
