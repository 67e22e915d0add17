// Icon view geometry and painting. Items sit in a grid of cells in index order, filling each row
// from the left; a cell holds the icon centred at its top and up to two lines of label below.
#include <algorithm>

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/window.h>

#include "control_util.h"
#include "line_height.h"
#include "listview_state.h"

namespace vemo::controls {
namespace {

// Nothing about an item's place is stored: each rectangle is worked out from its index, the cell
// size from Spacing, the column count and the scroll position. Columns depends on whether the
// scroll bar is needed, so UpdateLayout has to run after the item count, window size, font, icon
// list or spacing changes and before anything is hit tested or painted. HitTest and PaintListView
// share ItemIcon and ItemLabel, which keeps what is tapped in line with what is drawn.
constexpr int kDefaultIcon = 32;
constexpr int kMinCellWidth = 96;
constexpr int kCellMargin = 4;
constexpr int kLabelLines = 2;

int Columns(HWND hwnd, const ListViewState& state) {
  RECT client;
  GetClientRect(hwnd, &client);
  int width = client.right - client.left;
  if (state.scroll.Needed()) width -= ScrollBar::kWidth;
  // At least one column, even in a window narrower than a cell, because the callers divide by the
  // result. A width of 800 and cells of 96 give 8.
  return std::max(1, width / std::max<int>(Spacing(hwnd, state).cx, 1));
}

}  // namespace

SIZE IconSize(const ListViewState& state) {
  int cx = kDefaultIcon;
  int cy = kDefaultIcon;
  if (state.normal) ImageList_GetIconSize(state.normal, &cx, &cy);
  return SIZE{cx, cy};
}

SIZE Spacing(HWND, const ListViewState& state) {
  const SIZE icon = IconSize(state);
  const int lines = kLabelLines * state.line_height;
  // With a 32 pixel icon and lines of 16, the cell is max(32 + 16, 96) = 96 wide and 32 + 32 + 12
  // = 76 high. The spacing set by the parent replaces either axis on its own.
  const SIZE natural{std::max<LONG>(icon.cx + 4 * kCellMargin, kMinCellWidth), icon.cy + lines + 3 * kCellMargin};
  return SIZE{state.spacing.cx > 0 ? state.spacing.cx : natural.cx,
              state.spacing.cy > 0 ? state.spacing.cy : natural.cy};
}

void UpdateLayout(HWND hwnd, ListViewState& state) {
  const RECT client = Client(hwnd);
  const int page = client.bottom - client.top;
  const SIZE cell = Spacing(hwnd, state);
  const int count = static_cast<int>(state.items.size());
  // First as if everything fits; with a bar the columns narrow and the rows may grow.
  state.scroll.SetRange(0, page);
  int columns = Columns(hwnd, state);
  // Rounds up so that a part-filled last row counts: 10 items in 4 columns give 13 / 4 = 3 rows,
  // and no items give 0.
  int rows = (count + columns - 1) / columns;
  state.scroll.SetRange(rows * cell.cy, page);
  if (state.scroll.Needed()) {
    // Needed() is now true, so Columns takes the bar's width off. Fewer columns can mean more
    // rows, and the range is set again to reach the last one.
    columns = Columns(hwnd, state);
    rows = (count + columns - 1) / columns;
    state.scroll.SetRange(rows * cell.cy, page);
  }
}

RECT ItemBounds(HWND hwnd, const ListViewState& state, int index) {
  const SIZE cell = Spacing(hwnd, state);
  const int columns = Columns(hwnd, state);
  // Item 9 in 4 columns of 96 by 76 cells, scrolled by 20, is in column 1 of row 2: left 96, top
  // 152 - 20 = 132.
  const int left = (index % columns) * cell.cx;
  const int top = (index / columns) * cell.cy - state.scroll.pos();
  return RECT{left, top, left + cell.cx, top + cell.cy};
}

RECT ItemIcon(HWND hwnd, const ListViewState& state, int index) {
  const RECT bounds = ItemBounds(hwnd, state, index);
  const SIZE icon = IconSize(state);
  const int left = bounds.left + (bounds.right - bounds.left - icon.cx) / 2;
  return RECT{left, bounds.top + kCellMargin, left + icon.cx, bounds.top + kCellMargin + icon.cy};
}

RECT ItemLabel(HWND hwnd, const ListViewState& state, int index) {
  const RECT bounds = ItemBounds(hwnd, state, index);
  const RECT icon = ItemIcon(hwnd, state, index);
  // Whole lines only, so that a long label never shows the top of a line it has no room for.
  const int top = icon.bottom + kCellMargin / 2;
  // In a 76 high cell with a 32 pixel icon the label starts at 38, leaving 36 pixels, or 2 lines
  // of 16. A spacing of 60 leaves 20, so 1 line. One line is kept even when there is no room for
  // it, and the inner max prevents a division by zero.
  const int lines =
      std::clamp((bounds.bottom - kCellMargin / 2 - top) / std::max(state.line_height, 1), 1, kLabelLines);
  return RECT{bounds.left + kCellMargin / 2, top, bounds.right - kCellMargin / 2, top + lines * state.line_height};
}

// Only the icon and label rectangles count; the gaps within a cell are empty space, where a band
// can start. Where rectangles overlap, the lowest index wins, and the icon wins over the label.
// Points on the scroll bar hit no item.
int HitTest(HWND hwnd, const ListViewState& state, POINT point, UINT* flags) {
  if (flags) *flags = LVHT_NOWHERE;
  const RECT client = Client(hwnd);
  if (!PtInRect(&client, point)) return -1;
  if (state.scroll.Needed()) {
    const RECT bar = state.scroll.Bar(client);
    if (PtInRect(&bar, point)) return -1;
  }
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    const RECT icon = ItemIcon(hwnd, state, i);
    const RECT label = ItemLabel(hwnd, state, i);
    if (PtInRect(&icon, point) || PtInRect(&label, point)) {
      if (flags) *flags = PtInRect(&icon, point) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
      return i;
    }
  }
  return -1;
}

void PaintListView(HWND hwnd, ListViewState& state) {
  PAINTSTRUCT paint;
  const HDC hdc = BeginPaint(hwnd, &paint);
  const RECT client = Client(hwnd);
  // This fill covers the whole client area because WM_ERASEBKGND draws nothing.
  FillSolidRect(hdc, client, state.background == CLR_NONE ? RGB(255, 255, 255) : state.background);
  const HGDIOBJ old_font = state.font ? SelectObject(hdc, state.font) : nullptr;
  // Without the focus the selection is kept but not shown, unless LVS_SHOWSELALWAYS is set.
  const bool show_selection = state.focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS) != 0;
  const UINT wrap = (StyleOf(hwnd) & LVS_NOLABELWRAP) ? DT_SINGLELINE : DT_WORDBREAK;
  SetBkMode(hdc, TRANSPARENT);
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    const RECT bounds = ItemBounds(hwnd, state, i);
    // Skips rows scrolled fully out of view, including those that only touch an edge.
    if (bounds.bottom <= client.top || bounds.top >= client.bottom) continue;
    const ListItem& item = state.items[static_cast<std::size_t>(i)];
    const bool selected = show_selection && (item.state & LVIS_SELECTED) != 0;
    if (state.normal && item.image >= 0) {
      const RECT icon = ItemIcon(hwnd, state, i);
      ImageList_Draw(state.normal, item.image, hdc, icon.left, icon.top, selected ? ILD_SELECTED : ILD_NORMAL);
    }
    RECT label = ItemLabel(hwnd, state, i);
    if (selected) {
      FillSolidRect(hdc, label, kHighlightColour);
    } else if (state.text_background != CLR_NONE) {
      FillSolidRect(hdc, label, state.text_background);
    }
    SetTextColor(hdc, selected ? RGB(255, 255, 255) : state.text);
    DrawText(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &label,
             DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS | wrap);
  }
  // The list's font is taken out of the device context again before EndPaint gives the context
  // back.
  if (old_font) SelectObject(hdc, old_font);
  // Drawn after the items, so that the bar lies on top of them.
  state.scroll.Paint(hdc, client);
  EndPaint(hwnd, &paint);
}

}  // namespace vemo::controls
