// Invalid regions: one rectangle per window, turned into WM_PAINT by the owner queue.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <win/backend.h>
#include <win/queue.h>
#include <win/window.h>

#include "process_id.h"
#include "registry.h"
#include "text16.h"
#include "thread_queue.h"
#include "window_internal.h"

using namespace vemo::win;

// ---- invalidation ----------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  if (!IsWindow(hwnd)) return FALSE;
  MarkInvalid(NumberOf(hwnd), rect, erase != FALSE);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN, UINT flags) {
  if (!IsWindow(hwnd)) return FALSE;
  if (!(flags & RDW_INVALIDATE)) return TRUE;
  const bool erase = (flags & RDW_ERASE) != 0;
  if (!(flags & RDW_ALLCHILDREN)) return InvalidateRect(hwnd, rect, erase ? TRUE : FALSE);
  // The areas are collected under the registry lock and marked after it is released.
  std::vector<WindowArea> areas;
  {
    Registry::Lock lock(TheRegistry());
    const WindowRecord* record = lock.Find(NumberOf(hwnd));
    if (!record) return FALSE;
    // Client coordinates start at zero: a window at (100, 50) to (300, 200) gives 0, 0, 200, 150.
    const RECT client{0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
    areas = WithShownChildren(lock, {{record->handle, rect ? *rect : client}});
  }
  for (const WindowArea& area : areas) MarkInvalid(area.hwnd, &area.rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
  auto& process = ProcessState::Get();
  std::lock_guard lock(process.mutex);
  auto it = process.windows.find(NumberOf(hwnd));
  // Only windows in this process's table can be validated; any other handle gives FALSE.
  if (it == process.windows.end()) return FALSE;
  WindowLocal& window = it->second;
  if (!window.has_invalid) return TRUE;
  // The union equals rect only if rect contains the whole invalid area. With (10, 10, 20, 20)
  // invalid, validating (0, 0, 50, 50) clears it, while (10, 10, 15, 20) leaves it all.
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

// Only reads: the area stays invalid until something validates it. When there is none, rect is set
// to empty, so the caller never sees stale numbers.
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
  // Sends WM_PAINT directly instead of leaving it to the queue, so the window procedure has
  // handled it before this returns. With nothing invalid, no message goes out.
  if (GetUpdateRect(hwnd, nullptr, FALSE)) SendMessage(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
