// Finding windows and walking parents, children and siblings.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <win/backend.h>
#include <win/queue.h>
#include <win/window.h>

#include "handle.h"
#include "process_id.h"
#include "registry.h"
#include "text16.h"
#include "thread_queue.h"
#include "window_internal.h"

using namespace vemo::win;

HWND FindWindow(LPCWSTR class_name, LPCWSTR window_name) {
  std::wstring title;
  if (window_name) {
    // Registered titles hold at most kTitleChars units, so the wanted name is cut the same way;
    // otherwise a long title could never match its own full text.
    char16_t cut[kTitleChars];
    StoreUtf16(window_name, cut, kTitleChars);
    title = LoadUtf16(cut, kTitleChars);
  }
  {
    Registry::Lock lock(TheRegistry());
    for (const WindowRecord* record : lock.Children(0)) {
      // A null class or title matches anything, and the first match in z-order wins.
      if (class_name && !EqualNoCase(LoadUtf16(record->class_name, kClassChars), class_name)) continue;
      if (window_name && !EqualNoCase(LoadUtf16(record->title, kTitleChars), title)) continue;
      return HwndOf(record->handle);
    }
  }
  // None of ours: perhaps another program on the display (asked without the registry held).
  const HandleNumber foreign = ForeignHandle(CurrentBackend().FindForeignWindow(class_name, window_name));
  return foreign ? HwndOf(foreign) : nullptr;
}

HWND GetParent(HWND hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  if (!record) return nullptr;
  // The parent field holds the parent of a child and the owner of other windows. An owner is
  // reported here only for WS_POPUP windows; GetWindow with GW_OWNER reports it for any window
  // that is not a child.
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
  // Only the link changes, not the style or rect. A child therefore keeps its offset and appears
  // at a different place on the screen if the new parent lies elsewhere.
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
  // Siblings of a top-level window are the other top-level windows, even when it has an owner. The
  // search compares pointers, which works because both come from the registry under the same lock.
  const auto siblings = lock.Children(lock.IsChild(*record) ? record->parent : 0);
  const auto self = std::find(siblings.begin(), siblings.end(), record);
  switch (relation) {
    case GW_HWNDFIRST: return HwndOf(siblings.front()->handle);
    case GW_HWNDLAST: return HwndOf(siblings.back()->handle);
    // Siblings run front to back: among A, B, C, the next after B is C and the previous is A. The
    // bounds tests give null after C and before A.
    case GW_HWNDNEXT: return self + 1 < siblings.end() ? HwndOf((*(self + 1))->handle) : nullptr;
    case GW_HWNDPREV: return self > siblings.begin() ? HwndOf((*(self - 1))->handle) : nullptr;
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND parent) {
  Registry::Lock lock(TheRegistry());
  const auto children = lock.Children(NumberOf(parent));
  return children.empty() ? nullptr : HwndOf(children.front()->handle);
}

HWND GetDesktopWindow() { return nullptr; }

// Starts from the parent link, so a window is not its own child. The walk ends at the first window
// that is not a child, so owned windows do not count as children of their owner.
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

// Looks at direct children only; if several share an id, the frontmost is returned.
HWND GetDlgItem(HWND dialog, int id) {
  Registry::Lock lock(TheRegistry());
  for (const WindowRecord* child : lock.Children(NumberOf(dialog))) {
    if (child->id == id) return HwndOf(child->handle);
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lparam) {
  if (!proc) return FALSE;
  // The handles are copied so that the callback runs without the lock and may itself call
  // functions that take it. A window may therefore be gone by the time its handle is passed on.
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
  // Descendants puts the parent itself at index 0, so the callback starts with the first child.
  for (std::size_t i = 1; i < family.size(); ++i) {
    if (!proc(HwndOf(family[i]), lparam)) return FALSE;
  }
  return TRUE;
}
