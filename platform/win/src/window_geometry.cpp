// Visibility, enabling, position, size and z-order, as the registry records them.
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

namespace {

// The window and every descendant that shows with it (each one and all its ancestors up to the
// window carry WS_VISIBLE), parents before children.
std::vector<HandleNumber> ShownFamily(HandleNumber hwnd) {
  // The list doubles as the work queue: the loop rereads its size, so children appended here get
  // their own children looked up in a later round. Indexing is needed because push_back may move
  // the elements.
  std::vector<HandleNumber> out{hwnd};
  Registry::Lock lock(TheRegistry());
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (const WindowRecord* child : lock.Children(out[i])) {
      // A hidden child is not appended, so nothing beneath it is reached even where a grandchild
      // carries WS_VISIBLE itself.
      if (lock.IsChild(*child) && (child->style & WS_VISIBLE)) out.push_back(child->handle);
    }
  }
  return out;
}

// Whatever a window and its children drew while they could not be seen never reached the screen
// (their DCs clip to nothing), and a paint handled then validated the window all the same; so
// everything that comes into view paints afresh.
void RepaintShown(HandleNumber hwnd) {
  // Under a hidden ancestor nothing has come into view yet. When that ancestor is shown, its own
  // ShownFamily includes this window.
  if (!IsWindowVisible(HwndOf(hwnd))) return;
  for (const HandleNumber member : ShownFamily(hwnd)) MarkInvalid(member, nullptr, true);
}

// A child that goes out of sight leaves its last picture behind until what lay beneath it (its
// parent, the siblings below it and their own children) paints that part again.
void RepaintUncovered(HandleNumber hidden) {
  std::vector<WindowArea> areas;
  {
    Registry::Lock lock(TheRegistry());
    const WindowRecord* record = lock.Find(hidden);
    // Top-level windows have no parent picture to restore; ShowWindow sends those to RepaintBelow
    // instead.
    if (!record || !lock.IsChild(*record)) return;
    // A child's rect is already in its parent's client coordinates, so it serves unchanged as an
    // area of the parent. The child must have lost WS_VISIBLE before this runs, or it would be
    // collected as still covering the spot.
    areas = WithShownChildren(lock, {{record->parent, record->rect}});
  }
  // WithShownChildren only appends, so the first area is still the parent's.
  if (!IsWindowVisible(HwndOf(areas.front().hwnd))) return;
  for (const WindowArea& area : areas) MarkInvalid(area.hwnd, &area.rect, true);
}

}  // namespace

namespace vemo::win {

// Works breadth first over a growing list, translating each overlap into the child's coordinates.
// An area {10,10,60,60} and a child at {40,40,100,100} overlap in {40,40,60,60}, which becomes
// {0,0,20,20} for that child, and its children are then tested against that.
std::vector<WindowArea> WithShownChildren(Registry::Lock& lock, std::vector<WindowArea> areas) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    for (const WindowRecord* child : lock.Children(areas[i].hwnd)) {
      if (!lock.IsChild(*child) || !(child->style & WS_VISIBLE)) continue;
      RECT overlap;
      if (!IntersectRect(&overlap, &areas[i].rect, &child->rect)) continue;
      OffsetRect(&overlap, -child->rect.left, -child->rect.top);
      areas.push_back({child->handle, overlap});
    }
  }
  return areas;
}

void RepaintBelow(HandleNumber top, const RECT* screen_rect) {
  std::vector<WindowArea> areas;
  {
    Registry::Lock lock(TheRegistry());
    const WindowRecord* record = lock.Find(top);
    // The record must still be registered, since its place in the z-order decides which windows
    // count as below it.
    if (!record || lock.IsChild(*record)) return;
    const RECT uncovered = screen_rect ? *screen_rect : record->rect;
    // Top-level windows come front to back, so those met before the record lie above it and lost
    // nothing.
    bool below = false;
    for (const WindowRecord* other : lock.Children(0)) {
      if (other == record) {
        below = true;
        continue;
      }
      RECT overlap;
      if (!below || !(other->style & WS_VISIBLE) || !IntersectRect(&overlap, &uncovered, &other->rect)) continue;
      // Top-level rects are in screen coordinates; subtracting the corner gives the client
      // coordinates MarkInvalid is handed here.
      OffsetRect(&overlap, -other->rect.left, -other->rect.top);
      areas.push_back({other->handle, overlap});
    }
    areas = WithShownChildren(lock, std::move(areas));
  }
  for (const WindowArea& area : areas) MarkInvalid(area.hwnd, &area.rect, true);
}

}  // namespace vemo::win

// ---- visibility, geometry, z-order ---------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int cmd) {
  const HandleNumber number = NumberOf(hwnd);
  // Minimizing is treated as hiding, and every other command as showing.
  const bool show = cmd != SW_HIDE && cmd != SW_MINIMIZE;
  if (IsForeign(number)) {
    Backend& backend = CurrentBackend();
    // Read before the change, because the result reports the former state, not success.
    const bool was_visible = backend.IsForeignWindowVisible(ForeignIdOf(number));
    backend.ShowForeignWindow(ForeignIdOf(number), show);
    return was_visible ? TRUE : FALSE;
  }
  bool was_visible = false;
  bool top_level = false;
  bool activate = false;
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Find(number);
    if (!record) return FALSE;
    was_visible = (record->style & WS_VISIBLE) != 0;
    top_level = !lock.IsChild(*record);
    activate =
        top_level && show && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && !(record->ex_style & WS_EX_NOACTIVATE);
    if (show) {
      record->style |= WS_VISIBLE;
    } else {
      record->style &= ~WS_VISIBLE;
    }
  }
  // The style is already updated and the lock released here. The repaint helpers depend on both:
  // they read the new style and take the lock themselves. A call that changes nothing sends no
  // message and repaints nothing, but may still activate below.
  if (was_visible != show) {
    Notify(number, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (top_level) NotifyOwnerDisplay(number);
    if (show) {
      RepaintShown(number);
    } else if (top_level) {
      RepaintBelow(number, nullptr);
    } else {
      RepaintUncovered(number);
    }
  }
  if (activate) {
    SetForegroundWindow(hwnd);
  } else if (!show && top_level) {
    PickNewForeground(number);
  }
  return was_visible ? TRUE : FALSE;
}

// A window is visible only if it and its ancestors up to the top-level window carry WS_VISIBLE;
// the owner of a top-level window is not consulted. A missing parent gives FALSE, and the limit of
// 64 steps ends the walk even if parent links form a loop.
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
  // The two differ in sense, so equality means a real change: a disabled window (true) being
  // enabled (true) is told, an enabled one (false) being enabled (true) is not.
  if (was_disabled == static_cast<bool>(enable)) Notify(NumberOf(hwnd), WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Registry::Lock lock(TheRegistry());
  const WindowRecord* record = lock.Find(NumberOf(hwnd));
  return record && !(record->style & WS_DISABLED) ? TRUE : FALSE;
}

// Changes the record under one lock, then sends messages and repaints with the lock released,
// since those steps call functions that lock the registry again.
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  const HandleNumber number = NumberOf(hwnd);
  bool moved = false;
  bool sized = false;
  bool top_level = false;
  bool visible = false;
  RECT rect{};
  RECT before{};
  {
    Registry::Lock lock(TheRegistry());
    WindowRecord* record = lock.Find(number);
    if (!record) return FALSE;
    top_level = !lock.IsChild(*record);
    visible = (record->style & WS_VISIBLE) != 0;
    rect = record->rect;
    before = rect;
    if (!(flags & SWP_NOMOVE) && (x != rect.left || y != rect.top)) {
      OffsetRect(&rect, x - rect.left, y - rect.top);
      moved = true;
    }
    if (!(flags & SWP_NOSIZE) && (cx != rect.right - rect.left || cy != rect.bottom - rect.top)) {
      // Negative sizes are clamped, so a width of -5 at left 20 gives right 20, an empty rectangle
      // rather than an inverted one.
      rect.right = rect.left + std::max(cx, 0);
      rect.bottom = rect.top + std::max(cy, 0);
      sized = true;
    }
    record->rect = rect;
    if (!(flags & SWP_NOZORDER)) {
      // The special values are compared first, as they are markers and not handles of windows to
      // be placed behind.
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
        // A window cannot go behind itself, so naming it leaves the order as it is.
        lock.PlaceInZOrder(record, NumberOf(insert_after));
      }
    }
  }
  // Each coordinate is cut to 16 bits: a left of -8 travels as 0xFFF8, and the receiver must read
  // it back as signed.
  if (moved) Notify(number, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(rect.left), static_cast<WORD>(rect.top)));
  if (sized) {
    Notify(number, WM_SIZE, SIZE_RESTORED,
           MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
    // This tests visibility from before the call; a window that SWP_SHOWWINDOW brings into view is
    // repainted by ShowWindow below.
    if (visible && !(flags & SWP_NOREDRAW)) InvalidateRect(hwnd, nullptr, TRUE);
  }
  // SW_SHOWNA keeps ShowWindow from activating, which leaves that decision to the SWP_NOACTIVATE
  // test at the end.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // The record already holds the new rectangle, so the old one is passed explicitly.
  if (top_level && visible && (moved || sized)) RepaintBelow(number, &before);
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

// Without SWP_NOACTIVATE, a visible top-level window also becomes the foreground window. The zeros
// are ignored because of the two flags.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Child rects are relative to the parent, so each ancestor's corner is added on the way up: a
// child at {10,10,50,30} in a top-level window at (100,200) gives {110,210,150,230}.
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

// Windows have no separate frame here: the client area has the full size of the window, which is
// also why ClientToScreen can use the window's corner as origin.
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

// Takes the point in the parent's client coordinates and looks at direct children only. A point
// inside the parent but on no visible child gives the parent, one outside gives null.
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
  // Each round goes one level down into the first visible child under the point, until none holds
  // it. With local (50,40) and a child at (30,30), the next round tests (20,10) against that
  // child's children.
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
