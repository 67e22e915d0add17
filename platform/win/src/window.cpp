// Window classes, creating and destroying windows, the default window procedure, and the helpers
// the other window files share.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

#include <base/strings.h>
#include <gdi/gdi.h>
#include <win/backend.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

#include "process_id.h"
#include "registry.h"
#include "text16.h"
#include "thread_queue.h"
#include "window_internal.h"

namespace vemo::win {
namespace {

// Keeps a window in two stores: the session's registry holds what other processes may see, and
// ProcessState holds what only this process can use, such as the procedure, the full text and the
// icons. CreateWindowEx fills both before the first message is sent, and DestroyWindow empties
// them after the last. Each store has its own lock; the two are taken one after the other, never
// nested, and are released before a window procedure or the display backend is called. Class names
// are looked up by the lower-case key made here.
std::wstring Lower(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

}  // namespace

Registry& TheRegistry() {
  Registry* registry = Registry::Get();
  if (!registry) std::abort();  // no runtime folder or shared memory: nothing can work
  return *registry;
}

std::optional<Owner> OwnerOf(HandleNumber hwnd) {
  Registry::Lock lock(TheRegistry());
  // The slot may be freed and reused once the lock is gone, so the owner is copied out and no
  // pointer to the record leaves.
  const WindowRecord* record = lock.Find(hwnd);
  if (!record) return std::nullopt;
  return Owner{record->pid, record->tid};
}

std::optional<Owner> OwnerForDelivery(HandleNumber hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.FindForDelivery(hwnd);
  if (!record) return std::nullopt;
  return Owner{record->pid, record->tid};
}

bool OwnedByCallingThread(HandleNumber hwnd) {
  const auto owner = OwnerOf(hwnd);
  return owner && owner->pid == CurrentPid() && owner->tid == GetCurrentThreadId();
}

std::vector<HandleNumber> Descendants(HandleNumber hwnd) {
  std::vector<HandleNumber> out{hwnd};
  Registry::Lock lock(TheRegistry());
  // The list grows while it is walked, by index because push_back may move it. Parents therefore
  // come before their children, which DestroyWindow relies on for the order of its messages.
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (const WindowRecord* child : lock.Children(out[i])) out.push_back(child->handle);
  }
  return out;
}

HandleNumber TopLevelOf(HandleNumber hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(hwnd);
  // The parent of a top-level window is its owner, so the walk must stop at the first window that
  // is not a child. The depth limit ends it even if the shared links form a ring.
  for (int depth = 0; record && lock.IsChild(*record) && depth < 64; ++depth) {
    const WindowRecord* parent = lock.Find(record->parent);
    if (!parent) break;
    record = parent;
  }
  // 0 for an unknown window; if a parent is missing, the last window reached counts as the top.
  return record ? record->handle : 0;
}

void NotifyOwnerDisplay(HandleNumber hwnd) {
  const auto owner = OwnerOf(hwnd);
  if (!owner) return;
  if (owner->pid == CurrentPid()) {
    SyncBackend(hwnd);
    return;
  }
  // The display is updated by the process that owns the window; its queue answers kSync by calling
  // SyncBackend there.
  SendDatagram(owner->tid, MakeWireHeader(WireKind::kSync, hwnd), {}, {.timeout_ms = kNoticeTimeoutMs});
}

void PickNewForeground(HandleNumber leaving) {
  HandleNumber next = 0;
  {
    Registry::Lock lock(TheRegistry());
    // Another window has taken the foreground already, and it keeps it.
    if (lock.data().foreground != leaving && lock.data().foreground != 0) return;
    for (const WindowRecord* record : lock.Children(0)) {
      if (record->handle != leaving && (record->style & WS_VISIBLE) && !(record->ex_style & WS_EX_NOACTIVATE)) {
        next = record->handle;
        break;
      }
    }
    // Cleared even without a successor, so that the registry does not go on naming the leaving
    // window.
    lock.data().foreground = 0;
  }
  if (next) SetForegroundWindow(HwndOf(next));
}

}  // namespace vemo::win

using namespace vemo::win;

DWORD GetCurrentThreadId() { return CurrentTid(); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(CurrentPid()); }

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return 0;
  // The limit includes the terminator, so the longest name has 63 characters.
  if (std::wcslen(wc->lpszClassName) >= kClassChars) return 0;
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  const std::wstring key = Lower(wc->lpszClassName);
  if (process.classes.count(key)) return 0;
  auto info = std::make_shared<ClassInfo>();
  info->wc = *wc;
  info->name = wc->lpszClassName;
  // The caller's string may vanish after the call, so the stored class points at its own copy. The
  // name must not be changed afterwards, or this pointer may dangle.
  info->wc.lpszClassName = info->name.c_str();
  info->wc.lpszMenuName = nullptr;
  process.classes[key] = info;
  return static_cast<ATOM>(0xC000 + process.classes.size());
}

BOOL UnregisterClass(LPCWSTR class_name, HINSTANCE) {
  if (!class_name) return FALSE;
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  // Windows of the class hold their own reference to the ClassInfo, so they keep working after it
  // leaves the table.
  return process.classes.erase(Lower(class_name)) ? TRUE : FALSE;
}

// The structure handed out still points at the name inside the stored ClassInfo, so lpszClassName
// is good only while that object lives.
BOOL GetClassInfo(HINSTANCE, LPCWSTR class_name, WNDCLASS* out) {
  if (!class_name || !out) return FALSE;
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  auto it = process.classes.find(Lower(class_name));
  if (it == process.classes.end()) return FALSE;
  *out = it->second->wc;
  return TRUE;
}

HWND CreateWindowEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (!class_name) return nullptr;
  ThreadQueue* queue = CurrentQueue();
  if (!queue) return nullptr;
  std::shared_ptr<ClassInfo> cls;
  {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.classes.find(Lower(class_name));
    if (it == process.classes.end()) return nullptr;
    // The reference keeps the class alive through the creation, even if a handler or another
    // thread unregisters it.
    cls = it->second;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child && !IsWindow(parent)) return nullptr;
  // x alone decides for both coordinates, and width for both sizes: with x set to CW_USEDEFAULT
  // the given y is ignored.
  if (x == CW_USEDEFAULT) x = 0, y = 0;
  if (width == CW_USEDEFAULT) width = 800, height = 480;
  const std::wstring title = window_name ? window_name : L"";
  HandleNumber hwnd = 0;
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Allocate();
    if (!record) return nullptr;
    hwnd = record->handle;
    record->tid = queue->tid();
    record->parent = NumberOf(parent);
    // The visible bit is held back until ShowWindow at the end, so the window does not count as
    // shown while its creation messages run.
    record->style = style & ~WS_VISIBLE;
    record->ex_style = ex_style;
    // For a child the menu argument carries its control id.
    record->id = child ? static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(menu)) : 0;
    record->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    StoreUtf16(cls->name, record->class_name, kClassChars);
    // The registry keeps at most 127 units of the title; the full text goes into the local state
    // below.
    StoreUtf16(title, record->title, kTitleChars);
    // A new child goes below its siblings so that the z-order walk (and the dialog tab order)
    // follows creation order; a new top-level window goes on top.
    lock.PlaceInZOrder(record, child ? 1 : 0);
  }
  {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    // Has to be in place before WM_NCCREATE, because the window procedure is found through this
    // entry.
    WindowLocal& local = process.windows[hwnd];
    local.proc = cls->wc.lpfnWndProc;
    local.cls = cls;
    local.text = title;
    local.tid = queue->tid();
    local.extra.assign(static_cast<std::size_t>(std::max(cls->wc.cbWndExtra, 0)), std::byte{0});
    local.instance = instance;
  }
  const HWND handle = HwndOf(hwnd);
  // Only top-level windows are made known to the display, ahead of the first message so that
  // handlers find theirs in place.
  if (!child) CurrentBackend().CreateTopLevel(handle, RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)});
  CREATESTRUCT create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = static_cast<LONG>(style);
  // The names point at locals of this call, so a handler that wants them later has to copy them.
  create.lpszName = title.c_str();
  create.lpszClass = cls->name.c_str();
  create.dwExStyle = ex_style;
  // WM_NCCREATE refuses with 0 and WM_CREATE with -1; after the first refusal WM_CREATE is not
  // sent. Either way DestroyWindow clears both stores and the display, and the procedure still
  // gets WM_DESTROY and WM_NCDESTROY.
  if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  // A handler may have destroyed the window although it reported success.
  if (!IsWindow(handle)) return nullptr;
  SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  SendMessage(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  // Tests the caller's style, since the record was stored without the bit.
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND hwnd) {
  const HandleNumber number = NumberOf(hwnd);
  // Also turns away handles that are unknown or already destroyed, as they have no owner.
  if (!OwnedByCallingThread(number)) return FALSE;
  ThreadQueue* queue = CurrentQueue();
  // Owned pop-ups go first, then the window and its children.
  std::vector<HandleNumber> owned;
  {
    Registry::Lock lock(TheRegistry());
    // Owned pop-ups are top-level windows that name their owner as parent. They are only collected
    // here, because destroying them takes this lock again and runs window procedures.
    for (const WindowRecord* top : lock.Children(0)) {
      if (top->parent == number) owned.push_back(top->handle);
    }
  }
  for (const HandleNumber popup : owned) {
    // Asked again for each one: the handlers of an earlier pop-up may have destroyed it, and
    // pop-ups of other threads are left alone.
    if (OwnedByCallingThread(popup)) DestroyWindow(HwndOf(popup));
  }
  // Taken after the pop-ups are gone, since their handlers may have changed the tree.
  const auto family = Descendants(number);
  bool had_capture = false;
  {
    Registry::Lock lock(TheRegistry());
    // The capture may lie with any descendant, not just the window itself.
    had_capture = std::find(family.begin(), family.end(), lock.data().capture) != family.end();
    if (had_capture) lock.data().capture = 0;
  }
  if (had_capture) CurrentBackend().Capture(nullptr);
  if (IsWindowVisible(hwnd)) {
    {
      Registry::Lock lock(TheRegistry());
      // The bit is cleared before the repaint, so that this window already counts as hidden when
      // what lies below is redrawn.
      if (WindowRecord* record = lock.Find(number)) record->style &= ~WS_VISIBLE;
    }
    RepaintBelow(number, nullptr);
  }
  // WM_DESTROY goes from parents to children and WM_NCDESTROY from children to parents. Both run
  // before the records are freed, so handlers can still use the handles.
  for (const HandleNumber member : family) CallProc(HwndOf(member), WM_DESTROY, 0, 0);
  for (auto it = family.rbegin(); it != family.rend(); ++it) CallProc(HwndOf(*it), WM_NCDESTROY, 0, 0);
  bool was_foreground = false;
  bool top_level = false;
  {
    Registry::Lock lock(TheRegistry());
    was_foreground = lock.data().foreground == number;
    for (const HandleNumber member : family) {
      // Looked up again because the handlers just called may have destroyed a member. If that was
      // the window itself, top_level stays false and the display is not told twice.
      if (WindowRecord* record = lock.Find(member)) {
        // Settled before Free, which gives up the record that IsChild needs.
        if (member == number) top_level = !lock.IsChild(*record);
        lock.Free(record);
      }
    }
  }
  {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    for (const HandleNumber member : family) process.windows.erase(member);
  }
  for (const HandleNumber member : family) {
    // Keeps Fetch from producing WM_TIMER for a window that is gone.
    queue->KillTimersOf(member);
    if (queue->focus == member) queue->focus = 0;
  }
  if (top_level) CurrentBackend().DestroyTopLevel(hwnd);
  // The registry still names this window as foreground, which PickNewForeground accepts because it
  // is the one leaving.
  if (was_foreground) PickNewForeground(number);
  return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(hwnd, msg, wparam, lparam) : 0;
}

namespace {

// The icons in the display's layout (width, height, 0xAARRGGBB pixels for each), big one first.
std::vector<std::uint32_t> IconPixels(const HBITMAP (&icons)[2]) {
  std::vector<std::uint32_t> out;
  for (HBITMAP icon : {icons[1], icons[0]}) {
    BITMAP info{};
    // A missing or unreadable icon adds nothing, not even a size, so the result may be empty. A 16
    // by 16 icon adds 2 + 256 values.
    if (!icon || GetObjectW(icon, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) continue;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, icon);
    out.push_back(static_cast<std::uint32_t>(info.bmWidth));
    out.push_back(static_cast<std::uint32_t>(info.bmHeight));
    for (int y = 0; y < info.bmHeight; ++y) {
      for (int x = 0; x < info.bmWidth; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        // COLORREF has red in its lowest byte, so the channels are put in a new order: pure red,
        // 0x000000FF, becomes 0xFFFF0000. Each pixel is made opaque.
        out.push_back(0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                      (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c));
      }
    }
    // The icon is taken out of the context before that is deleted, as it belongs to the caller.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  return out;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const HandleNumber number = NumberOf(hwnd);
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: {
      // A null pointer sets an empty text.
      const std::wstring text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
      {
        auto& process = ProcessState::Get();
        std::lock_guard lock(process.mutex);
        auto it = process.windows.find(number);
        if (it == process.windows.end()) return FALSE;
        it->second.text = text;
      }
      Registry::Lock lock(TheRegistry());
      // Other processes see this copy, cut to the field; WM_GETTEXT answers from the full text
      // above.
      if (WindowRecord* record = lock.Find(number)) StoreUtf16(text, record->title, kTitleChars);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      std::wstring text;
      {
        auto& process = ProcessState::Get();
        std::lock_guard lock(process.mutex);
        auto it = process.windows.find(number);
        if (it == process.windows.end()) return 0;
        text = it->second.text;
      }
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
      return vemo::CopyText(text, reinterpret_cast<LPWSTR>(lparam), wparam);
    }
    case WM_SETICON:
    case WM_GETICON: {
      // Any value other than ICON_BIG means the small icon.
      const int which = wparam == ICON_BIG ? 1 : 0;
      HBITMAP old = nullptr;
      HBITMAP icons[2] = {nullptr, nullptr};
      {
        auto& process = ProcessState::Get();
        std::lock_guard lock(process.mutex);
        auto it = process.windows.find(number);
        if (it == process.windows.end()) return 0;
        old = it->second.icons[which];
        if (msg == WM_GETICON) return reinterpret_cast<LRESULT>(old);
        it->second.icons[which] = reinterpret_cast<HBITMAP>(lparam);
        // Both are copied because the display gets the whole set at each change, and the pixels
        // are read after the lock is released.
        icons[0] = it->second.icons[0];
        icons[1] = it->second.icons[1];
      }
      if (GetParent(hwnd) == nullptr) CurrentBackend().SetIcon(hwnd, IconPixels(icons));
      // The former icon is handed back and not deleted here.
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(hwnd, &paint))
        EndPaint(hwnd, &paint);
      else
        ValidateRect(hwnd, nullptr);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The class brush, if any, fills the client area; without one the background stays as it is.
      HBRUSH brush = nullptr;
      {
        auto& process = ProcessState::Get();
        std::lock_guard lock(process.mutex);
        auto it = process.windows.find(number);
        if (it != process.windows.end() && it->second.cls) brush = it->second.cls->wc.hbrBackground;
      }
      RECT client{};
      // 0 reports that the background was not erased.
      if (!brush || !GetClientRect(hwnd, &client)) return 0;
      return FillRect(reinterpret_cast<HDC>(wparam), &client, brush) ? 1 : 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    default: return 0;
  }
}

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  // Foreign windows have no record in the registry, so the display is asked about them.
  if (IsForeign(NumberOf(hwnd)))
    return CurrentBackend().ForeignWindowExists(ForeignIdOf(NumberOf(hwnd))) ? TRUE : FALSE;
  Registry::Lock lock(TheRegistry());
  return lock.Find(NumberOf(hwnd)) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  const auto owner = OwnerOf(NumberOf(hwnd));
  // An unknown window sets the process id to 0 and returns 0.
  if (process_id) *process_id = owner ? static_cast<DWORD>(owner->pid) : 0;
  return owner ? owner->tid : 0;
}
