// The "SCROLLBAR" class. A tap on an arrow asks for a line, on a page area for a page; the thumb
// is dragged with the capture held, telling the parent each new track position and the final one.
// Every tap ends with SB_ENDSCROLL when the pointer is lifted.
#include <controls/scrollbar.h>

#include <algorithm>

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"
#include "control_util.h"
#include "scroll_layout.h"

namespace vemo::controls {
namespace {

// pressed selects the mode: grab and track_pos have meaning only while it is kThumb. Dragging
// changes track_pos alone; range.pos changes only through SetInfo, so the parent decides whether a
// drag really scrolls.
struct ScrollBarState {
  ScrollRange range;
  ScrollPart pressed = ScrollPart::kNone;
  int grab = 0;       // where along the thumb it was taken
  int track_pos = 0;  // the dragged thumb's position
};

bool IsVertical(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

struct Axis {
  int length = 0;
  int breadth = 0;
};

// Turns width and height into length and breadth, so the layout code need not know the bar's
// direction.
Axis AxisOf(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  return IsVertical(hwnd) ? Axis{h, w} : Axis{w, h};
}

// While the thumb is held its own position is used, so a parent that sets range.pos during the
// drag does not pull the thumb from under the pointer.
ScrollLayout LayoutOf(HWND hwnd, const ScrollBarState& s) {
  const Axis axis = AxisOf(hwnd);
  const int pos = s.pressed == ScrollPart::kThumb ? s.track_pos : s.range.pos;
  return ScrollLayout::Of(s.range, axis.length, axis.breadth, pos);
}

int OffsetOf(HWND hwnd, LPARAM lparam) {
  // The cast to short keeps the sign. With the capture held the pointer may be left of or above
  // the bar, and 0xFFF6 must read as -10, not 65526.
  return IsVertical(hwnd) ? static_cast<short>(HIWORD(lparam)) : static_cast<short>(LOWORD(lparam));
}

// Sent synchronously, so the parent may call back into this control before it returns. Only 16
// bits of pos fit: 70000 arrives as 4464. During SB_THUMBTRACK the parent can read the full value
// with SIF_TRACKPOS.
void NotifyScroll(HWND hwnd, WORD request, int pos = 0) {
  const HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(request, static_cast<WORD>(pos)),
              reinterpret_cast<LPARAM>(hwnd));
}

// A rectangle across the bar from offset start to end.
RECT Span(HWND hwnd, int start, int end) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (IsVertical(hwnd)) return RECT{client.left, start, client.right, end};
  return RECT{start, client.top, end, client.bottom};
}

void DrawRaised(HDC hdc, RECT r, bool pressed) {
  FillSolidRect(hdc, r, kFace);
  if (pressed) {
    Draw3dRect(hdc, r, kShadow, kShadow);
  } else {
    Draw3dRect(hdc, r, kLight, kDark);
  }
}

// An arrow button pointing towards the start (first) or the end of the bar.
void DrawArrow(HDC hdc, RECT r, bool vertical, bool first, bool pressed) {
  DrawRaised(hdc, r, pressed);
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  // In a 20 by 20 button size is 5: an upward arrow has its tip at y 8 and its base at y 13, from
  // x 5 to 15. The minimum of 1 keeps it visible in tiny buttons.
  const int size = std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 4);
  POINT p[3];
  if (vertical) {
    const int tip = first ? cy - size / 2 : cy + size / 2, base = first ? tip + size : tip - size;
    p[0] = {cx, tip};
    p[1] = {cx - size, base};
    p[2] = {cx + size, base};
  } else {
    const int tip = first ? cx - size / 2 : cx + size / 2, base = first ? tip + size : tip - size;
    p[0] = {tip, cy};
    p[1] = {base, cy - size};
    p[2] = {base, cy + size};
  }
  HBRUSH brush = CreateSolidBrush(kDark);
  HPEN pen = CreatePen(PS_SOLID, 1, kDark);
  const HGDIOBJ old_brush = SelectObject(hdc, brush);
  const HGDIOBJ old_pen = SelectObject(hdc, pen);
  Polygon(hdc, p, 3);
  // The old objects go back into the DC first, because a pen or brush must not be deleted while it
  // is selected.
  SelectObject(hdc, old_pen);
  SelectObject(hdc, old_brush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Track, arrows and thumb together cover the client area, which is needed because WM_ERASEBKGND
// erases nothing.
void Paint(HWND hwnd, const ScrollBarState& s) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  const Axis axis = AxisOf(hwnd);
  const ScrollLayout l = LayoutOf(hwnd, s);
  const bool vertical = IsVertical(hwnd);
  FillSolidRect(hdc, Span(hwnd, l.arrow, l.track_end), kTrack);
  // Without this test a bar with no room for arrows would still get them, as DrawArrow draws at a
  // minimum size.
  if (l.arrow > 0) {
    DrawArrow(hdc, Span(hwnd, 0, l.arrow), vertical, true, s.pressed == ScrollPart::kFirstArrow);
    DrawArrow(hdc, Span(hwnd, l.track_end, axis.length), vertical, false, s.pressed == ScrollPart::kSecondArrow);
  }
  if (l.HasThumb()) DrawRaised(hdc, Span(hwnd, l.thumb_start, l.thumb_end), false);
  EndPaint(hwnd, &paint);
}

// State, capture and redraw are settled before the parent is told, since its handler may send
// SBM_SETPOS straight back. Nothing reads the state after the notification.
void StartPress(HWND hwnd, ScrollBarState& s, LPARAM lparam) {
  const Axis axis = AxisOf(hwnd);
  const ScrollLayout l = LayoutOf(hwnd, s);
  const int offset = OffsetOf(hwnd, lparam);
  const ScrollPart part = HitTest(l, axis.length, offset);
  // The middle of a bar that cannot scroll takes neither press nor capture; its arrows still
  // notify the parent.
  if (part == ScrollPart::kNone) return;
  s.pressed = part;
  s.grab = offset - l.thumb_start;
  // Set even though nothing has moved, so the thumb stays in place once LayoutOf switches to
  // track_pos.
  s.track_pos = s.range.pos;
  SetCapture(hwnd);
  Redraw(hwnd);
  switch (part) {
    case ScrollPart::kFirstArrow: NotifyScroll(hwnd, SB_LINEUP); break;
    case ScrollPart::kSecondArrow: NotifyScroll(hwnd, SB_LINEDOWN); break;
    case ScrollPart::kFirstPage: NotifyScroll(hwnd, SB_PAGEUP); break;
    case ScrollPart::kSecondPage: NotifyScroll(hwnd, SB_PAGEDOWN); break;
    // Taking the thumb sends nothing yet; the first message comes when a drag reaches a new
    // position.
    default: break;
  }
}

void Drag(HWND hwnd, ScrollBarState& s, LPARAM lparam) {
  if (s.pressed != ScrollPart::kThumb) return;
  const ScrollLayout l = LayoutOf(hwnd, s);
  // Subtracting grab gives the thumb's start from the pointer: taken 6 pixels in and moved to 50,
  // the thumb should start at 44.
  const int pos = l.PosAt(s.range, OffsetOf(hwnd, lparam) - s.grab);
  // Several pixels can map to one position, and the parent hears of each change only once.
  if (pos == s.track_pos) return;
  s.track_pos = pos;
  Redraw(hwnd);
  NotifyScroll(hwnd, SB_THUMBTRACK, pos);
}

// Ends a tap; the flag goes first so that the capture change from ReleaseCapture finds nothing.
void Release(HWND hwnd, ScrollBarState& s, bool notify) {
  // Kept in a local because pressed is cleared before the choice of messages below.
  const ScrollPart part = s.pressed;
  if (part == ScrollPart::kNone) return;
  s.pressed = ScrollPart::kNone;
  if (GetCapture() == hwnd) ReleaseCapture();
  Redraw(hwnd);
  // A lost capture ends the press silently: the parent gets neither SB_THUMBPOSITION nor
  // SB_ENDSCROLL.
  if (!notify) return;
  if (part == ScrollPart::kThumb) NotifyScroll(hwnd, SB_THUMBPOSITION, s.track_pos);
  NotifyScroll(hwnd, SB_ENDSCROLL);
}

// Applies only the fields named in fMask, then makes page and position fit whatever range results.
// Callers may leave the other fields unset. Returns the position after clamping.
int SetInfo(HWND hwnd, ScrollBarState& s, const SCROLLINFO& info, bool redraw) {
  if (info.fMask & SIF_RANGE) {
    s.range.min = info.nMin;
    s.range.max = info.nMax;
  }
  if (info.fMask & SIF_PAGE) s.range.page = info.nPage;
  if (info.fMask & SIF_POS) s.range.pos = info.nPos;
  // A page larger than the whole range shows all of it.
  const long long span = static_cast<long long>(s.range.max) - s.range.min + 1;
  // A reversed range has no room for a page. The page is unsigned, so this case is settled before
  // the comparison below.
  if (span <= 0) {
    s.range.page = 0;
  } else if (s.range.page > span) {
    s.range.page = static_cast<UINT>(span);
  }
  // Must follow the page, which lowers the highest position: for 0 to 100 with a page of 11 that
  // is 90, so 95 becomes 90.
  s.range.pos = s.range.Clamp(s.range.pos);
  if (redraw) Redraw(hwnd);
  return s.range.pos;
}

BOOL GetInfo(const ScrollBarState& s, SCROLLINFO* info) {
  if (!info) return FALSE;
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.range.min;
    info->nMax = s.range.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.range.page;
  if (info->fMask & SIF_POS) info->nPos = s.range.pos;
  // Outside a drag the track position is simply the current one.
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.pressed == ScrollPart::kThumb ? s.track_pos : s.range.pos;
  return TRUE;
}

// Goes through SetInfo with the range alone, so the page is kept but cut to fit. The answer is the
// position from before any clamping.
LRESULT SetRange(HWND hwnd, ScrollBarState& s, int min_pos, int max_pos, bool redraw) {
  const int previous = s.range.pos;
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = min_pos;
  info.nMax = max_pos;
  SetInfo(hwnd, s, info, redraw);
  return previous;
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) AttachState<ScrollBarState>(hwnd);
  ScrollBarState* state = StateOf<ScrollBarState>(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wparam, lparam);
  ScrollBarState& s = *state;
  switch (msg) {
    case WM_NCDESTROY: DetachState<ScrollBarState>(hwnd); return DefWindowProc(hwnd, msg, wparam, lparam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, s); return 0;
    case WM_LBUTTONDOWN:
    // The second of two quick taps may come as a double click and must count as a press too.
    case WM_LBUTTONDBLCLK:
      // A second press during the first is ignored, so the part, grab and capture of the first
      // stay valid.
      if (s.pressed == ScrollPart::kNone) StartPress(hwnd, s, lparam);
      return 0;
    case WM_MOUSEMOVE: Drag(hwnd, s, lparam); return 0;
    case WM_LBUTTONUP: Release(hwnd, s, true); return 0;
    // Also reached when another window takes the capture, which cancels the press.
    case WM_CAPTURECHANGED: Release(hwnd, s, false); return 0;
    case SBM_SETPOS: {
      const int previous = s.range.pos;
      SCROLLINFO info;
      info.fMask = SIF_POS;
      info.nPos = static_cast<int>(wparam);
      SetInfo(hwnd, s, info, lparam != 0);
      return previous;
    }
    case SBM_GETPOS: return s.range.pos;
    case SBM_SETRANGE: return SetRange(hwnd, s, static_cast<int>(wparam), static_cast<int>(lparam), false);
    case SBM_SETRANGEREDRAW: return SetRange(hwnd, s, static_cast<int>(wparam), static_cast<int>(lparam), true);
    case SBM_GETRANGE:
      if (auto* min_pos = reinterpret_cast<int*>(wparam)) *min_pos = s.range.min;
      if (auto* max_pos = reinterpret_cast<int*>(lparam)) *max_pos = s.range.max;
      return 0;
    case SBM_SETSCROLLINFO: {
      const auto* info = reinterpret_cast<const SCROLLINFO*>(lparam);
      // Without a structure nothing changes and the current position is the answer.
      return info ? SetInfo(hwnd, s, *info, wparam != 0) : s.range.pos;
    }
    case SBM_GETSCROLLINFO: return GetInfo(s, reinterpret_cast<SCROLLINFO*>(lparam));
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace vemo::controls
