// The "LISTBOX" class. The scroll position is kept in pixels so that the bar moves smoothly; the
// top index is the row at the top edge.
#include <controls/listbox.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include <controls/imagelist.h>
#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"
#include "control_util.h"
#include "label_order.h"
#include "line_height.h"
#include "scroll_bar.h"
#include "text_rows.h"

namespace vemo::controls {
namespace {

constexpr int kTextIndent = 4;

// What one list box keeps between messages. Selection and last tap are row indexes, so code that
// adds or removes rows has to keep them in step.
struct ListBoxState {
  TextRows rows;
  // -1 when no row is selected.
  int selected = -1;
  int row_height = 0;  // 0: follows the font
  HFONT font = nullptr;
  int line_height = 16;
  ScrollBar scroll;
  // Set while a press that began on a row or on the bar's thumb lasts; mouse moves count only
  // then.
  bool tracking = false;
  // Whether that press drags the thumb rather than choosing rows.
  bool on_bar = false;
  // The row a second tap must hit to make a double tap; -1 when the next tap can only be a first
  // one.
  int last_tap_row = -1;
  DWORD last_tap_tick = 0;
};

int RowHeight(const ListBoxState& state) {
  // A height set by the program wins over the font's, so a later font change leaves such rows as
  // they are.
  return state.row_height > 0 ? state.row_height : state.line_height + kRowPadding;
}

int Count(const ListBoxState& state) { return RowCount(state.rows); }
bool Valid(const ListBoxState& state, int i) { return ValidRow(state.rows, i); }

// Where the rows and the bar go: the client area, inside the frame of a bordered list.
RECT InsideBorder(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  if (StyleOf(hwnd) & WS_BORDER) InflateRect(&client, -1, -1);
  return client;
}

// The list scrolls by whole rows, so the row at the top is always whole.
void Relayout(HWND hwnd, ListBoxState& state) {
  const RECT client = InsideBorder(hwnd);
  // The bar has its own copy of the range, so this must run after each change to the row count,
  // the row height or the window's size.
  state.scroll.SetRange(Count(state) * RowHeight(state), client.bottom - client.top, RowHeight(state));
  InvalidateRect(hwnd, nullptr, FALSE);
}

RECT RowRect(HWND hwnd, const ListBoxState& state, int i) {
  const RECT client = InsideBorder(hwnd);
  // The index is not checked, and a row scrolled out of view gets a rectangle outside the client
  // area. With 20-pixel rows, a scroll position of 60 and the client's top at 1, row 5 starts at 1
  // + 100 - 60 = 41.
  const int top = client.top + i * RowHeight(state) - state.scroll.pos();
  const int right = state.scroll.Needed() ? client.right - ScrollBar::kWidth : client.right;
  return RECT{client.left, top, right, top + RowHeight(state)};
}

// The row under a client point, and whether the point is really on it.
int RowAt(HWND hwnd, const ListBoxState& state, POINT point, bool* on_row) {
  const RECT client = InsideBorder(hwnd);
  const int right = state.scroll.Needed() ? client.right - ScrollBar::kWidth : client.right;
  // A point above or below the list is pulled to its nearest edge, so the caller still gets the
  // closest row, with on_row false.
  const int y = std::clamp<int>(point.y, client.top, std::max<int>(client.bottom - 1, client.top));
  int row = (y - client.top + state.scroll.pos()) / RowHeight(state);
  // This must come before the row is clamped: below the last row the raw index is too high, and
  // that is how the empty space there is told from a row.
  const bool inside = PtInRect(&client, point) && point.x < right && row < Count(state);
  row = std::clamp(row, 0, std::max(Count(state) - 1, 0));
  if (on_row) *on_row = inside && Count(state) > 0;
  return Count(state) > 0 ? row : -1;
}

void NotifyIfAsked(HWND hwnd, WORD code) {
  if (StyleOf(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, code);
}

void EnsureVisible(HWND hwnd, ListBoxState& state, int i) {
  if (!Valid(state, i)) return;
  const RECT client = InsideBorder(hwnd);
  const RECT row = RowRect(hwnd, state, i);
  const int height = RowHeight(state);
  // A row that is already wholly in view leaves the scrolling alone.
  if (row.top < client.top) {
    state.scroll.SetPos(i * height);
  } else if (row.bottom > client.bottom) {
    // The row at the bottom of the rows that fit whole.
    const int shown = std::max(static_cast<int>((client.bottom - client.top) / height), 1);
    // With 20-pixel rows in a height of 90, 4 rows fit whole, so showing row 7 scrolls to (7 + 1 -
    // 4) * 20 = 80, which puts row 4 at the top.
    state.scroll.SetPos((i + 1 - shown) * height);
  }
}

// Selects a row by the user's hand: tells the parent when the selection changed.
void Choose(HWND hwnd, ListBoxState& state, int i) {
  // Choosing the selected row again is silent, so a drag within one row doesn't flood the parent
  // with notifications.
  if (!Valid(state, i) || i == state.selected) return;
  state.selected = i;
  EnsureVisible(hwnd, state, i);
  InvalidateRect(hwnd, nullptr, FALSE);
  // Told last, so that a parent asking for the selection from its handler gets the new one.
  NotifyIfAsked(hwnd, LBN_SELCHANGE);
}

LRESULT Insert(HWND hwnd, ListBoxState& state, int at, LPCWSTR text) {
  const std::wstring label = text ? text : L"";
  // An index of -1 or one past the end appends. A sorted list isn't sorted here; that is up to
  // Add.
  if (at < 0 || at > Count(state)) at = Count(state);
  state.rows.insert(state.rows.begin() + at, TextRow{label, 0});
  // The selection stays with its row: inserting at 2 while row 2 is selected makes it row 3.
  if (state.selected >= at) ++state.selected;
  Relayout(hwnd, state);
  return at;
}

LRESULT Add(HWND hwnd, ListBoxState& state, LPCWSTR text) {
  if (!(StyleOf(hwnd) & LBS_SORT)) return Insert(hwnd, state, Count(state), text);
  const std::wstring_view label = text ? text : L"";
  // The search compares views into the rows without copying them; it is over before Insert changes
  // the rows.
  const int at = SortedPosition(Count(state), label, false,
                                [&](int i) { return std::wstring_view(state.rows[static_cast<std::size_t>(i)].text); });
  return Insert(hwnd, state, at, text);
}

LRESULT Delete(HWND hwnd, ListBoxState& state, int i) {
  if (!Valid(state, i)) return LB_ERR;
  state.rows.erase(state.rows.begin() + i);
  if (state.selected == i) {
    // Losing the selected row leaves nothing selected, and the parent isn't told.
    state.selected = -1;
  } else if (state.selected > i) {
    --state.selected;
  }
  // The remembered index may now mean another row, and a quick tap there must not pass for a
  // double tap.
  state.last_tap_row = -1;
  Relayout(hwnd, state);
  return Count(state);
}

void Paint(HWND hwnd, ListBoxState& state) {
  PAINTSTRUCT paint;
  const HDC hdc = BeginPaint(hwnd, &paint);
  const RECT client = InsideBorder(hwnd);
  RECT whole;
  GetClientRect(hwnd, &whole);
  const HGDIOBJ old_font = state.font ? SelectObject(hdc, state.font) : nullptr;
  // Black is only the default: the parent may set another colour while it supplies the brush, so
  // the colour is read back afterwards and kept for the unselected rows.
  SetTextColor(hdc, RGB(0, 0, 0));
  const HBRUSH brush = ParentBrush(hwnd, WM_CTLCOLORLISTBOX, hdc);
  const COLORREF text = GetTextColor(hdc);
  if (brush) {
    FillRect(hdc, &whole, brush);
  } else {
    FillSolidRect(hdc, whole, RGB(255, 255, 255));
  }
  SetBkMode(hdc, TRANSPARENT);
  for (int i = 0; i < Count(state); ++i) {
    RECT row = RowRect(hwnd, state, i);
    // Rows partly in view are drawn too; only those wholly outside are skipped.
    if (row.bottom <= client.top || row.top >= client.bottom) continue;
    if (i == state.selected) FillSolidRect(hdc, row, kHighlightColour);
    SetTextColor(hdc, i == state.selected ? RGB(255, 255, 255) : text);
    // Indented after the highlight is filled, so that the band still reaches the left edge.
    row.left += kTextIndent;
    const std::wstring& label = state.rows[static_cast<std::size_t>(i)].text;
    DrawText(hdc, label.c_str(), static_cast<int>(label.size()), &row,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (old_font) SelectObject(hdc, old_font);
  // The bar comes after the rows, and the frame after both, so that neither is painted over.
  state.scroll.Paint(hdc, client);
  // Windows have no frames here; a bordered list (the open list of a combo box) draws its own.
  if (StyleOf(hwnd) & WS_BORDER) Draw3dRect(hdc, whole, RGB(96, 96, 96), RGB(96, 96, 96));
  EndPaint(hwnd, &paint);
}

void ButtonDown(HWND hwnd, ListBoxState& state, POINT at) {
  // A pop-up list leaves the focus where it is, so opening it from another control doesn't take
  // the keyboard away.
  if (GetFocus() != hwnd && !(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_POPUP)) SetFocus(hwnd);
  // Someone else holding the capture (the combo box whose list this is) passes the touch on.
  if (!GetCapture()) SetCapture(hwnd);
  // The bar gets the first say on a press, before any row is looked up.
  if (state.scroll.Press(InsideBorder(hwnd), at)) {
    state.on_bar = state.scroll.dragging();
    state.tracking = state.on_bar;
    InvalidateRect(hwnd, nullptr, FALSE);
    // A press the bar took without starting a drag is finished already, so the capture isn't kept.
    if (!state.on_bar && GetCapture() == hwnd) ReleaseCapture();
    return;
  }
  bool on_row = false;
  const int row = RowAt(hwnd, state, at, &on_row);
  if (!on_row) {
    if (GetCapture() == hwnd) ReleaseCapture();
    return;
  }
  state.tracking = true;
  // The difference of two unsigned tick counts stays right when the counter wraps: from 0xFFFFFFF0
  // to 0x10 is 32 ms.
  const bool double_tap = row == state.last_tap_row && GetTickCount() - state.last_tap_tick <= kDoubleTapMs;
  Choose(hwnd, state, row);
  if (double_tap) {
    // Forgotten, so that a third quick tap starts a new pair instead of making a second double
    // tap.
    state.last_tap_row = -1;
    NotifyIfAsked(hwnd, LBN_DBLCLK);
  } else {
    state.last_tap_row = row;
    state.last_tap_tick = GetTickCount();
  }
}

void MouseMove(HWND hwnd, ListBoxState& state, POINT at) {
  if (!state.tracking) return;
  if (state.on_bar) {
    const int old = state.scroll.pos();
    state.scroll.Drag(InsideBorder(hwnd), at);
    if (old != state.scroll.pos()) InvalidateRect(hwnd, nullptr, FALSE);
    return;
  }
  bool on_row = false;
  const int row = RowAt(hwnd, state, at, &on_row);
  // The selection follows the finger over the rows; off them it stays on the last row touched.
  if (on_row) Choose(hwnd, state, row);
}

void ButtonUp(HWND hwnd, ListBoxState& state) {
  state.tracking = false;
  state.on_bar = false;
  state.scroll.Release();
  // Released only if it is the list's own, since the capture may belong to the window that passes
  // touches on.
  if (GetCapture() == hwnd) ReleaseCapture();
}

// Only taps and keys go through Choose and can report a changed selection; the LB_ messages change
// it without telling the parent.
LRESULT Handle(HWND hwnd, ListBoxState& state, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      // Rows need a height before any WM_SETFONT arrives, so the default font is measured first.
      state.line_height = MeasureLineHeight(nullptr);
      Relayout(hwnd, state);
      return 0;
    // Claims the erasing is done, because Paint fills the whole client area itself; erasing first
    // would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, state); return 0;
    case WM_SIZE: Relayout(hwnd, state); return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      state.line_height = MeasureLineHeight(state.font);
      Relayout(hwnd, state);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(hwnd)) ButtonDown(hwnd, state, PointOf(lparam));
      return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, state, PointOf(lparam)); return 0;
    case WM_LBUTTONUP: ButtonUp(hwnd, state); return 0;
    case WM_CAPTURECHANGED:
      // lparam is the window that gains the capture. If it is another one, no button-up may
      // follow, so the press ends here.
      if (reinterpret_cast<HWND>(lparam) != hwnd) {
        state.tracking = false;
        state.on_bar = false;
        state.scroll.Release();
      }
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_UP && state.selected > 0) Choose(hwnd, state, state.selected - 1);
      // With nothing selected, -1 + 1 makes Down choose the first row, while Up does nothing.
      if (wparam == VK_DOWN && state.selected + 1 < Count(state)) Choose(hwnd, state, state.selected + 1);
      return 0;

    case LB_ADDSTRING: return Add(hwnd, state, reinterpret_cast<LPCWSTR>(lparam));
    case LB_INSERTSTRING: return Insert(hwnd, state, static_cast<int>(wparam), reinterpret_cast<LPCWSTR>(lparam));
    case LB_DELETESTRING: return Delete(hwnd, state, static_cast<int>(wparam));
    case LB_RESETCONTENT:
      state.rows.clear();
      state.selected = -1;
      state.last_tap_row = -1;
      state.scroll.SetPos(0);
      Relayout(hwnd, state);
      return 0;
    case LB_GETCOUNT: return Count(state);
    case LB_GETCURSEL: return state.selected;
    case LB_SETCURSEL: {
      const int i = static_cast<int>(wparam);
      // An index out of range clears the selection as -1 does; the answer is then LB_ERR.
      state.selected = Valid(state, i) ? i : -1;
      EnsureVisible(hwnd, state, state.selected);
      InvalidateRect(hwnd, nullptr, FALSE);
      return Valid(state, i) || i == -1 ? state.selected : LB_ERR;
    }
    case LB_GETTEXT: return CopyRowText(state.rows, static_cast<int>(wparam), reinterpret_cast<LPWSTR>(lparam), LB_ERR);
    case LB_GETTEXTLEN: return RowTextLength(state.rows, static_cast<int>(wparam), LB_ERR);
    case LB_FINDSTRINGEXACT: {
      const std::wstring_view wanted = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
      const int start = static_cast<int>(wparam);
      for (int n = 1; n <= Count(state); ++n) {
        // Starts after the given row and wraps round to it last: with 5 rows and start 3 the order
        // is 4, 0, 1, 2, 3. A start of -1 begins at row 0.
        const int i = (start + n + Count(state)) % Count(state);
        if (CompareNoCase(state.rows[static_cast<std::size_t>(i)].text, wanted) == 0) return i;
      }
      return LB_ERR;
    }
    case LB_GETITEMDATA: return RowData(state.rows, static_cast<int>(wparam), LB_ERR);
    case LB_SETITEMDATA: return SetRowData(state.rows, static_cast<int>(wparam), lparam, LB_OKAY, LB_ERR);
    case LB_GETTOPINDEX: return state.scroll.pos() / RowHeight(state);
    case LB_SETTOPINDEX: {
      const int i = static_cast<int>(wparam);
      if (!Valid(state, i)) return LB_ERR;
      state.scroll.SetPos(i * RowHeight(state));
      InvalidateRect(hwnd, nullptr, FALSE);
      return LB_OKAY;
    }
    case LB_GETITEMRECT: {
      const int i = static_cast<int>(wparam);
      auto* out = reinterpret_cast<RECT*>(lparam);
      if (!Valid(state, i) || !out) return LB_ERR;
      *out = RowRect(hwnd, state, i);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: return RowHeight(state);
    case LB_SETITEMHEIGHT:
      // Zero is refused because the state takes it to mean that the height follows the font.
      if (LOWORD(lparam) == 0 || LOWORD(lparam) > 255) return LB_ERR;
      state.row_height = LOWORD(lparam);
      Relayout(hwnd, state);
      return LB_OKAY;
    case LB_ITEMFROMPOINT: {
      bool on_row = false;
      const int row = RowAt(hwnd, state, PointOf(lparam), &on_row);
      // The low word is the nearest row and the high word is 1 when the point isn't on it; an
      // empty list answers row 0 with 1.
      return MAKELONG(static_cast<WORD>(std::max(row, 0)), on_row ? 0 : 1);
    }
    default: break;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return StatefulProc<ListBoxState, Handle>(hwnd, msg, wparam, lparam);
}

}  // namespace vemo::controls
