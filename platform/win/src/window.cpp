#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwctype>

#include <win/backend.h>
#include <win/queue.h>
#include <win/window.h>

#include "process_id.h"
#include "registry.h"
#include "text16.h"
#include "thread_queue.h"
#include "window_internal.h"

namespace vemo::win {
namespace {

std::wstring Lower(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return out;
}

void Notify(HandleNumber hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  SendNotifyMessage(HwndOf(hwnd), msg, wparam, lparam);
}

}  // namespace

Registry& TheRegistry() {
  Registry* registry = Registry::Get();
  if (!registry) std::abort();  // no runtime folder or shared memory: nothing can work
  return *registry;
}

std::optional<Owner> OwnerOf(HandleNumber hwnd) {
  Registry::Lock lock(TheRegistry());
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
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (const WindowRecord* child : lock.Children(out[i])) out.push_back(child->handle);
  }
  return out;
}

HandleNumber TopLevelOf(HandleNumber hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(hwnd);
  for (int depth = 0; record && lock.IsChild(*record) && depth < 64; ++depth) {
    const WindowRecord* parent = lock.Find(record->parent);
    if (!parent) break;
    record = parent;
  }
  return record ? record->handle : 0;
}

void NotifyOwnerDisplay(HandleNumber hwnd) {
  const auto owner = OwnerOf(hwnd);
  if (!owner) return;
  if (owner->pid == CurrentPid()) {
    SyncBackend(hwnd);
    return;
  }
  WireHeader header{};
  header.magic = kWireMagic;
  header.version = kWireVersion;
  header.kind = WireKind::kSync;
  header.hwnd = hwnd;
  header.sender_tid = GetCurrentThreadId();
  header.sender_pid = CurrentPid();
  SendDatagram(owner->tid, header, {}, 2000, -1, nullptr, nullptr);
}

void PickNewForeground(HandleNumber leaving) {
  HandleNumber next = 0;
  {
    Registry::Lock lock(TheRegistry());
    if (lock.data().foreground != leaving && lock.data().foreground != 0) return;
    for (const WindowRecord* record : lock.Children(0)) {
      if (record->handle != leaving && (record->style & WS_VISIBLE) && !(record->ex_style & WS_EX_NOACTIVATE)) {
        next = record->handle;
        break;
      }
    }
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
  if (std::wcslen(wc->lpszClassName) >= kClassChars) return 0;
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  const std::wstring key = Lower(wc->lpszClassName);
  if (process.classes.count(key)) return 0;
  auto info = std::make_shared<ClassInfo>();
  info->wc = *wc;
  info->name = wc->lpszClassName;
  info->wc.lpszClassName = info->name.c_str();
  info->wc.lpszMenuName = nullptr;
  process.classes[key] = info;
  return static_cast<ATOM>(0xC000 + process.classes.size());
}

BOOL UnregisterClass(LPCWSTR class_name, HINSTANCE) {
  if (!class_name) return FALSE;
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  return process.classes.erase(Lower(class_name)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR class_name, WNDCLASS* out) {
  if (!class_name || !out) return FALSE;
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  auto it = process.classes.find(Lower(class_name));
  if (it == process.classes.end()) return FALSE;
  *out = it->second->wc;
  return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR out, int max_count) {
  if (!out || max_count <= 0) return 0;
  std::wstring name;
  {
    Registry::Lock lock(TheRegistry());
    const WindowRecord* record = lock.Find(NumberOf(hwnd));
    if (!record) return 0;
    name = LoadUtf16(record->class_name, kClassChars);
  }
  const int n = std::min<int>(static_cast<int>(name.size()), max_count - 1);
  std::wmemcpy(out, name.data(), n);
  out[n] = 0;
  return n;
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
    cls = it->second;
  }
  const bool child = (style & WS_CHILD) != 0;
  if (child && !IsWindow(parent)) return nullptr;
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
    record->style = style & ~WS_VISIBLE;
    record->ex_style = ex_style;
    record->id = child ? static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(menu)) : 0;
    record->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    StoreUtf16(cls->name, record->class_name, kClassChars);
    StoreUtf16(title, record->title, kTitleChars);
    lock.PlaceInZOrder(record, 0);
  }
  {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    WindowLocal& local = process.windows[hwnd];
    local.proc = cls->wc.lpfnWndProc;
    local.cls = cls;
    local.text = title;
    local.tid = queue->tid();
    local.extra.assign(static_cast<std::size_t>(std::max(cls->wc.cbWndExtra, 0)), std::byte{0});
    local.instance = instance;
  }
  const HWND handle = HwndOf(hwnd);
  if (!child) {
    Registry::Lock lock(TheRegistry());
    CurrentBackend().CreateTopLevel(handle, lock.Find(hwnd)->rect);
  }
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
  create.lpszName = title.c_str();
  create.lpszClass = cls->name.c_str();
  create.dwExStyle = ex_style;
  if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
      SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!IsWindow(handle)) return nullptr;
  SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
  SendMessage(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND hwnd) {
  const HandleNumber number = NumberOf(hwnd);
  if (!OwnedByCallingThread(number)) return FALSE;
  ThreadQueue* queue = CurrentQueue();
  // Owned pop-ups go first, then the window and its children.
  std::vector<HandleNumber> owned;
  {
    Registry::Lock lock(TheRegistry());
    for (const WindowRecord* top : lock.Children(0)) {
      if (top->parent == number) owned.push_back(top->handle);
    }
  }
  for (const HandleNumber popup : owned) {
    if (OwnedByCallingThread(popup)) DestroyWindow(HwndOf(popup));
  }
  const auto family = Descendants(number);
  {
    Registry::Lock lock(TheRegistry());
    if (std::find(family.begin(), family.end(), lock.data().capture) != family.end()) {
      lock.data().capture = 0;
      CurrentBackend().Capture(nullptr);
    }
  }
  if (IsWindowVisible(hwnd)) {
    Registry::Lock lock(TheRegistry());
    if (WindowRecord* record = lock.Find(number)) record->style &= ~WS_VISIBLE;
  }
  for (const HandleNumber member : family) CallProc(HwndOf(member), WM_DESTROY, 0, 0);
  for (auto it = family.rbegin(); it != family.rend(); ++it) CallProc(HwndOf(*it), WM_NCDESTROY, 0, 0);
  bool was_foreground = false;
  bool top_level = false;
  {
    Registry::Lock lock(TheRegistry());
    was_foreground = lock.data().foreground == number;
    for (const HandleNumber member : family) {
      if (WindowRecord* record = lock.Find(member)) {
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
    queue->KillTimersOf(member);
    if (queue->focus == member) queue->focus = 0;
  }
  if (top_level) CurrentBackend().DestroyTopLevel(hwnd);
  if (was_foreground) PickNewForeground(number);
  return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(hwnd, msg, wparam, lparam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const HandleNumber number = NumberOf(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT: {
      const std::wstring text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
      {
        auto& process = ProcessState::Get();
        std::lock_guard lock(process.mutex);
        auto it = process.windows.find(number);
        if (it == process.windows.end()) return FALSE;
        it->second.text = text;
      }
      Registry::Lock lock(TheRegistry());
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
      auto* out = reinterpret_cast<LPWSTR>(lparam);
      if (!out || wparam == 0) return 0;
      const std::size_t n = std::min<std::size_t>(text.size(), wparam - 1);
      std::wmemcpy(out, text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      ValidateRect(hwnd, nullptr);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) SetFocus(hwnd);
      return 0;
    default:
      return 0;
  }
}

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  Registry::Lock lock(TheRegistry());
  return lock.Find(NumberOf(hwnd)) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  const auto owner = OwnerOf(NumberOf(hwnd));
  if (process_id) *process_id = owner ? static_cast<DWORD>(owner->pid) : 0;
  return owner ? owner->tid : 0;
}

HWND FindWindow(LPCWSTR class_name, LPCWSTR window_name) {
  std::wstring title;
  if (window_name) {
    char16_t cut[kTitleChars];
    StoreUtf16(window_name, cut, kTitleChars);
    title = LoadUtf16(cut, kTitleChars);
  }
  Registry::Lock lock(TheRegistry());
  for (const WindowRecord* record : lock.Children(0)) {
    if (class_name && !EqualNoCase(LoadUtf16(record->class_name, kClassChars), class_name)) continue;
    if (window_name && !EqualNoCase(LoadUtf16(record->title, kTitleChars), title)) continue;
    return HwndOf(record->handle);
  }
  return nullptr;
}

HWND GetParent(HWND hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  if (!record) return nullptr;
  if (lock.IsChild(*record) || (record->style & WS_POPUP)) {
    return lock.Find(record->parent) ? HwndOf(record->parent) : nullptr;
  }
  return nullptr;
}

HWND SetParent(HWND child, HWND new_parent) {
  Registry::Lock lock(TheRegistry());
  WindowRecord* record = lock.Find(NumberOf(child));
  if (!record || (new_parent && !lock.Find(NumberOf(new_parent)))) return nullptr;
  const HandleNumber old = record->parent;
  record->parent = NumberOf(new_parent);
  lock.PlaceInZOrder(record, 0);
  return HwndOf(old);
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  if (!record) return nullptr;
  if (relation == GW_CHILD) {
    const auto children = lock.Children(record->handle);
    return children.empty() ? nullptr : HwndOf(children.front()->handle);
  }
  if (relation == GW_OWNER) {
    return !lock.IsChild(*record) && lock.Find(record->parent) ? HwndOf(record->parent) : nullptr;
  }
  const auto siblings = lock.Children(lock.IsChild(*record) ? record->parent : 0);
  const auto self = std::find(siblings.begin(), siblings.end(), record);
  switch (relation) {
    case GW_HWNDFIRST:
      return HwndOf(siblings.front()->handle);
    case GW_HWNDLAST:
      return HwndOf(siblings.back()->handle);
    case GW_HWNDNEXT:
      return self + 1 < siblings.end() ? HwndOf((*(self + 1))->handle) : nullptr;
    case GW_HWNDPREV:
      return self > siblings.begin() ? HwndOf((*(self - 1))->handle) : nullptr;
    default:
      return nullptr;
  }
}

HWND GetTopWindow(HWND parent) {
  Registry::Lock lock(TheRegistry());
  const auto children = lock.Children(NumberOf(parent));
  return children.empty() ? nullptr : HwndOf(children.front()->handle);
}

HWND GetDesktopWindow() { return nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  for (int depth = 0; record && lock.IsChild(*record) && depth < 64; ++depth) {
    if (record->parent == NumberOf(parent)) return TRUE;
    record = lock.Find(record->parent);
  }
  return FALSE;
}

int GetDlgCtrlID(HWND hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  return record ? record->id : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  Registry::Lock lock(TheRegistry());
  for (const WindowRecord* child : lock.Children(NumberOf(dialog))) {
    if (child->id == id) return HwndOf(child->handle);
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
  if (!proc) return FALSE;
  std::vector<HandleNumber> windows;
  {
    Registry::Lock lock(TheRegistry());
    for (const WindowRecord* record : lock.Children(0)) windows.push_back(record->handle);
  }
  for (const HandleNumber hwnd : windows) {
    if (!proc(HwndOf(hwnd), lparam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam) {
  if (!proc) return FALSE;
  auto family = Descendants(NumberOf(parent));
  for (std::size_t i = 1; i < family.size(); ++i) {
    if (!proc(HwndOf(family[i]), lparam)) return FALSE;
  }
  return TRUE;
}

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR out, int max_count) {
  if (!out || max_count <= 0) return 0;
  const auto owner = OwnerOf(NumberOf(hwnd));
  if (!owner) return 0;
  if (owner->pid == CurrentPid()) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(max_count), reinterpret_cast<LPARAM>(out)));
  }
  std::wstring text;
  {
    Registry::Lock lock(TheRegistry());
    const WindowRecord* record = lock.Find(NumberOf(hwnd));
    if (!record) return 0;
    text = LoadUtf16(record->title, kTitleChars);
  }
  const int n = std::min<int>(static_cast<int>(text.size()), max_count - 1);
  std::wmemcpy(out, text.data(), n);
  out[n] = 0;
  return n;
}

int GetWindowTextLength(HWND hwnd) {
  const auto owner = OwnerOf(NumberOf(hwnd));
  if (!owner) return 0;
  if (owner->pid == CurrentPid()) return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  return record ? static_cast<int>(LoadUtf16(record->title, kTitleChars).size()) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  const HandleNumber number = NumberOf(hwnd);
  if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index >= 0) {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.windows.find(number);
    if (it == process.windows.end()) return 0;
    if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(it->second.proc);
    if (index == GWLP_HINSTANCE) return reinterpret_cast<LONG_PTR>(it->second.instance);
    const auto& extra = it->second.extra;
    if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > extra.size()) return 0;
    LONG_PTR value;
    std::memcpy(&value, extra.data() + index, sizeof(value));
    return value;
  }
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(number);
  if (!record) return 0;
  switch (index) {
    case GWLP_USERDATA:
      return static_cast<LONG_PTR>(record->userdata);
    case GWL_STYLE:
      return static_cast<LONG>(record->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(record->ex_style);
    case GWLP_ID:
      return record->id;
    case GWLP_HWNDPARENT:
      return static_cast<LONG_PTR>(record->parent);
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  const HandleNumber number = NumberOf(hwnd);
  if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index >= 0) {
    auto& process = ProcessState::Get();
    std::lock_guard lock(process.mutex);
    auto it = process.windows.find(number);
    if (it == process.windows.end()) return 0;
    LONG_PTR old = 0;
    if (index == GWLP_WNDPROC) {
      if (!value) return 0;
      old = reinterpret_cast<LONG_PTR>(it->second.proc);
      it->second.proc = reinterpret_cast<WNDPROC>(value);
    } else if (index == GWLP_HINSTANCE) {
      old = reinterpret_cast<LONG_PTR>(it->second.instance);
      it->second.instance = reinterpret_cast<HINSTANCE>(value);
    } else {
      auto& extra = it->second.extra;
      if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) > extra.size()) return 0;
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
      record->parent = static_cast<HandleNumber>(value);
      break;
    default:
      break;
  }
  return old;
}

// ---- visibility, geometry, z-order ---------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int cmd) {
  const HandleNumber number = NumberOf(hwnd);
  const bool show = cmd != SW_HIDE && cmd != SW_MINIMIZE;
  bool was_visible = false;
  bool top_level = false;
  bool activate = false;
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Find(number);
    if (!record) return FALSE;
    was_visible = (record->style & WS_VISIBLE) != 0;
    top_level = !lock.IsChild(*record);
    activate = top_level && show && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
               !(record->ex_style & WS_EX_NOACTIVATE);
    if (show) {
      record->style |= WS_VISIBLE;
    } else {
      record->style &= ~WS_VISIBLE;
    }
  }
  if (was_visible != show) {
    Notify(number, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (top_level) NotifyOwnerDisplay(number);
    if (show) InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (activate) {
    SetForegroundWindow(hwnd);
  } else if (!show && top_level) {
    PickNewForeground(number);
  }
  return was_visible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  for (int depth = 0; record && depth < 64; ++depth) {
    if (!(record->style & WS_VISIBLE)) return FALSE;
    if (!lock.IsChild(*record)) return TRUE;
    record = lock.Find(record->parent);
  }
  return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool was_disabled = false;
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Find(NumberOf(hwnd));
    if (!record) return FALSE;
    was_disabled = (record->style & WS_DISABLED) != 0;
    if (enable) {
      record->style &= ~WS_DISABLED;
    } else {
      record->style |= WS_DISABLED;
    }
  }
  if (was_disabled == static_cast<bool>(enable)) Notify(NumberOf(hwnd), WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  return record && !(record->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  const HandleNumber number = NumberOf(hwnd);
  bool moved = false;
  bool sized = false;
  bool top_level = false;
  bool visible = false;
  RECT rect{};
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Find(number);
    if (!record) return FALSE;
    top_level = !lock.IsChild(*record);
    visible = (record->style & WS_VISIBLE) != 0;
    rect = record->rect;
    if (!(flags & SWP_NOMOVE) && (x != rect.left || y != rect.top)) {
      OffsetRect(&rect, x - rect.left, y - rect.top);
      moved = true;
    }
    if (!(flags & SWP_NOSIZE) && (cx != rect.right - rect.left || cy != rect.bottom - rect.top)) {
      rect.right = rect.left + std::max(cx, 0);
      rect.bottom = rect.top + std::max(cy, 0);
      sized = true;
    }
    record->rect = rect;
    if (!(flags & SWP_NOZORDER)) {
      if (insert_after == HWND_TOPMOST) {
        record->ex_style |= WS_EX_TOPMOST;
        lock.PlaceInZOrder(record, 0);
      } else if (insert_after == HWND_NOTOPMOST) {
        record->ex_style &= ~WS_EX_TOPMOST;
        lock.PlaceInZOrder(record, 0);
      } else if (insert_after == HWND_BOTTOM) {
        lock.PlaceInZOrder(record, 1);
      } else if (insert_after == HWND_TOP) {
        lock.PlaceInZOrder(record, 0);
      } else if (NumberOf(insert_after) != number) {
        lock.PlaceInZOrder(record, NumberOf(insert_after));
      }
    }
  }
  if (moved) Notify(number, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.top)));
  if (sized) {
    Notify(number, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
    if (visible && !(flags & SWP_NOREDRAW)) InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  if (top_level) {
    NotifyOwnerDisplay(number);
    if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && IsWindowVisible(hwnd)) SetForegroundWindow(hwnd);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  if (!record) return FALSE;
  RECT out = record->rect;
  const WindowRecord* up = record;
  for (int depth = 0; lock.IsChild(*up) && depth < 64; ++depth) {
    up = lock.Find(up->parent);
    if (!up) break;
    OffsetRect(&out, up->rect.left, up->rect.top);
  }
  *rect = out;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  if (!record) return FALSE;
  *rect = RECT{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  RECT rect;
  if (!point || !GetWindowRect(hwnd, &rect)) return FALSE;
  point->x += rect.left;
  point->y += rect.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  RECT rect;
  if (!point || !GetWindowRect(hwnd, &rect)) return FALSE;
  point->x -= rect.left;
  point->y -= rect.top;
  return TRUE;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(parent));
  if (!record) return nullptr;
  const RECT client{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  if (!PtInRect(&client, point)) return nullptr;
  for (const WindowRecord* child : lock.Children(record->handle)) {
    if ((child->style & WS_VISIBLE) && PtInRect(&child->rect, point)) return HwndOf(child->handle);
  }
  return parent;
}

HWND WindowFromPoint(POINT point) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* hit = nullptr;
  for (const WindowRecord* top : lock.Children(0)) {
    if ((top->style & WS_VISIBLE) && PtInRect(&top->rect, point)) {
      hit = top;
      break;
    }
  }
  if (!hit) return nullptr;
  POINT local{point.x - hit->rect.left, point.y - hit->rect.top};
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (const WindowRecord* child : lock.Children(hit->handle)) {
      if ((child->style & WS_VISIBLE) && PtInRect(&child->rect, local)) {
        local = POINT{local.x - child->rect.left, local.y - child->rect.top};
        hit = child;
        deeper = true;
        break;
      }
    }
  }
  return HwndOf(hit->handle);
}

// ---- activation, focus, capture ------------------------------------------------------------------

BOOL SetForegroundWindow(HWND hwnd) {
  const HandleNumber top = TopLevelOf(NumberOf(hwnd));
  if (!top) return FALSE;
  HandleNumber old = 0;
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Find(top);
    if (!record) return FALSE;
    old = lock.data().foreground;
    if (old && !lock.Find(old)) old = 0;
    lock.data().foreground = top;
    lock.PlaceInZOrder(record, 0);
  }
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
  if (number && !OwnedByCallingThread(number)) return nullptr;
  const HandleNumber old = IsWindow(HwndOf(queue->focus)) ? queue->focus : 0;
  if (old == number) return HwndOf(old);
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

HWND SetCapture(HWND hwnd) {
  HandleNumber old = 0;
  {
    Registry::Lock lock(TheRegistry());
    if (!lock.Find(NumberOf(hwnd))) return nullptr;
    old = lock.Find(lock.data().capture) ? lock.data().capture : 0;
    lock.data().capture = NumberOf(hwnd);
  }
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
  CurrentBackend().Cursor(count >= 0);
  return count;
}

BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
  {
    Registry::Lock lock(TheRegistry());
    if (hwnd && !lock.Find(NumberOf(hwnd))) return FALSE;
    HotKeyRecord* free_slot = nullptr;
    for (auto& hotkey : lock.data().hotkeys) {
      const bool live = hotkey.vk != 0 && ProcessAlive(hotkey.pid);
      if (!live) {
        if (!free_slot) free_slot = &hotkey;
        continue;
      }
      if (hotkey.vk == vk && hotkey.modifiers == modifiers) return FALSE;  // taken
    }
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
      if (hotkey.vk != 0 && hotkey.hwnd == NumberOf(hwnd) && hotkey.id == id) {
        hotkey = HotKeyRecord{};
        found = true;
      }
    }
  }
  if (found) CurrentBackend().UnregisterHotKey(hwnd, id);
  return found ? TRUE : FALSE;
}

// ---- invalidation ----------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  if (!IsWindow(hwnd)) return FALSE;
  MarkInvalid(NumberOf(hwnd), rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  auto it = process.windows.find(NumberOf(hwnd));
  if (it == process.windows.end()) return FALSE;
  WindowLocal& window = it->second;
  if (!window.has_invalid) return TRUE;
  RECT covered;
  // One rectangle per window: validating part of it keeps the whole (a repaint too many, never one
  // too few).
  if (!rect || (UnionRect(&covered, rect, &window.invalid) && EqualRect(&covered, rect))) {
    window.has_invalid = false;
    window.erase = false;
    window.invalid = RECT{};
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  auto it = process.windows.find(NumberOf(hwnd));
  if (it == process.windows.end() || !it->second.has_invalid) {
    if (rect) *rect = RECT{};
    return FALSE;
  }
  if (rect) *rect = it->second.invalid;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  if (GetUpdateRect(hwnd, nullptr, FALSE)) SendMessage(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
