// The "SysListView32" class: items, their states and the notifications, and the touch handling.
// A tap selects the item under it (only that one) and reports NM_CLICK on release; a second tap on
// the same item within the double-tap time reports NM_DBLCLK instead. Sliding off an item starts
// a drag (LVN_BEGINDRAG); sliding from empty space in a multiple-selection list drags a band that
// selects what it touches.
#include <base/strings.h>
#include <controls/listview.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"
#include "control_util.h"
#include "label_order.h"
#include "line_height.h"
#include "listview_state.h"

namespace vemo::controls {
namespace {

// Messages reach Handle with the window's ListViewState, and Handle passes the larger ones to the
// helpers above it. Item state bits are written in SetState alone, which also redraws and sends
// LVN_ITEMCHANGED, so each path that selects or focuses goes through it. A touch runs through
// ButtonDown, MouseMove and ButtonUp, which hand over to each other in press, press_item,
// press_at, dragged and pending_single. Whatever can move cells ends in Relayout, because the
// drawing and hit testing depend on an up-to-date scroll range.
constexpr int kDoubleTapSlop = 16;
// Counted in pixels on each axis separately: a slide of 10 across and 10 down is still a tap, 11
// on either axis is a drag.
constexpr int kDragThreshold = 10;

bool SingleSelection(HWND hwnd) { return (StyleOf(hwnd) & LVS_SINGLESEL) != 0; }

bool Valid(const ListViewState& state, int index) { return index >= 0 && index < static_cast<int>(state.items.size()); }

// The header is the start of a larger notification struct on the caller's stack, and the parent
// casts it back. That works because SendMessage returns only after the parent has handled it. The
// parent may therefore send messages to this list, and change its items, before the call returns.
// Without a parent the answer is 0.
LRESULT SendNotify(HWND hwnd, NMHDR& header, UINT code) {
  header.hwndFrom = hwnd;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header.code = code;
  const HWND parent = GetParent(hwnd);
  if (!parent) return 0;
  return SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// For changes that can move cells. The scroll range is brought up to date before the redraw, since
// the column count used in painting depends on whether the bar is needed.
void Relayout(HWND hwnd, ListViewState& state) {
  UpdateLayout(hwnd, state);
  Redraw(hwnd);
}

// Sets the bits of mask in one item's state and tells the parent when they changed. Selecting in
// a single-selection list and focusing clear those bits in every other item first.
void SetState(HWND hwnd, ListViewState& state, int index, UINT bits, UINT mask) {
  // Focus and selection are the only bits an item stores; a caller's other state bits are dropped
  // here without an error.
  mask &= LVIS_FOCUSED | LVIS_SELECTED;
  bits &= mask;
  // Only bits being turned on are exclusive. Selecting in a multiple-selection list leaves this at
  // 0, so the loop is skipped; clearing a bit never touches other items.
  UINT exclusive = bits & LVIS_FOCUSED;
  if (SingleSelection(hwnd)) exclusive |= bits & LVIS_SELECTED;
  if (exclusive) {
    for (int other = 0; other < static_cast<int>(state.items.size()); ++other) {
      if (other != index && (state.items[static_cast<std::size_t>(other)].state & exclusive)) {
        // With bits at 0 the inner call has nothing exclusive, so the recursion goes one level
        // deep. The parent hears of each item losing the bit before it hears of this one gaining
        // it.
        SetState(hwnd, state, other, 0, exclusive);
      }
    }
  }
  ListItem& item = state.items[static_cast<std::size_t>(index)];
  const UINT old = item.state;
  item.state = (old & ~mask) | bits;
  // Setting a state that already holds is silent. DragBand and SelectOnly rely on this: they call
  // SetState for item after item, and only real changes redraw and notify.
  if (item.state == old) return;
  Redraw(hwnd);
  NMLISTVIEW change;
  change.iItem = index;
  // Both fields carry the item's full state rather than just the changed bits, so the parent
  // compares the two to see what happened.
  change.uNewState = item.state;
  change.uOldState = old;
  change.uChanged = LVIF_STATE;
  change.lParam = item.param;
  SendNotify(hwnd, change.hdr, LVN_ITEMCHANGED);
}

// An index of -1 clears the whole selection and selects nothing, which is how a tap on empty space
// uses it; the focus bit then stays where it was. With a valid index, the last call also moves the
// focus there.
void SelectOnly(HWND hwnd, ListViewState& state, int index) {
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    if (i != index) SetState(hwnd, state, i, 0, LVIS_SELECTED);
  }
  if (Valid(state, index)) SetState(hwnd, state, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Returns the index the item really got, or -1 when it was refused. Fields whose mask bit is
// missing keep the defaults of ListItem, such as image -1.
int InsertItem(HWND hwnd, ListViewState& state, const LVITEM* in) {
  if (!in || in->iSubItem != 0) return -1;
  const DWORD style = StyleOf(hwnd);
  ListItem item;
  if ((in->mask & LVIF_TEXT) && in->pszText) item.text = in->pszText;
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  if (in->mask & LVIF_PARAM) item.param = in->lParam;
  const int count = static_cast<int>(state.items.size());
  int at = 0;
  // A sorted list picks the place from the text and ignores iItem, so even a negative iItem is
  // accepted here. The view handed to SortedPosition points into the stored strings, which do not
  // change until the insert below.
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    at = SortedPosition(count, item.text, (style & LVS_SORTDESCENDING) != 0,
                        [&](int i) { return std::wstring_view(state.items[static_cast<std::size_t>(i)].text); });
  } else {
    if (in->iItem < 0) return -1;
    // An index past the end appends: with 3 items, an iItem of 10 becomes 3.
    at = std::min(in->iItem, count);
  }
  state.items.insert(state.items.begin() + at, std::move(item));
  // Keeps the remembered touch on the same item when a new one goes in before it: with press_item
  // 2 and an insert at 1, it becomes 3. The value -1 for no item stays, as at is 0 or more.
  if (state.press_item >= at) ++state.press_item;
  if (state.last_tap_item >= at) ++state.last_tap_item;
  // Applied only once the item is in the vector, because SetState looks it up by index, clears the
  // bits of the others and reports that index to the parent.
  if (in->mask & LVIF_STATE) SetState(hwnd, state, at, in->state, in->stateMask);
  Relayout(hwnd, state);
  return at;
}

// Used when items are removed, since press_item and last_tap_item might then name a different item
// or none. A finger still down does nothing more: moves are ignored with kNone, and the release
// just gives the capture back.
void ForgetTouch(ListViewState& state) {
  state.press = Press::kNone;
  state.press_item = -1;
  state.last_tap_item = -1;
}

BOOL DeleteItem(HWND hwnd, ListViewState& state, int index) {
  if (!Valid(state, index)) return FALSE;
  state.items.erase(state.items.begin() + index);
  ForgetTouch(state);
  Relayout(hwnd, state);
  return TRUE;
}

// Fills only the fields that the mask asks for and leaves the others as the caller had them. A
// negative cchTextMax counts as a buffer of size 0, since the cast to size_t would otherwise make
// it huge.
BOOL GetItem(const ListViewState& state, LVITEM* out) {
  if (!out || !Valid(state, out->iItem) || out->iSubItem != 0) return FALSE;
  const ListItem& item = state.items[static_cast<std::size_t>(out->iItem)];
  if (out->mask & LVIF_TEXT) CopyText(item.text, out->pszText, static_cast<std::size_t>(std::max(out->cchTextMax, 0)));
  if (out->mask & LVIF_IMAGE) out->iImage = item.image;
  if (out->mask & LVIF_PARAM) out->lParam = item.param;
  if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
  return TRUE;
}

BOOL SetItem(HWND hwnd, ListViewState& state, const LVITEM* in) {
  if (!in || !Valid(state, in->iItem) || in->iSubItem != 0) return FALSE;
  ListItem& item = state.items[static_cast<std::size_t>(in->iItem)];
  if (in->mask & LVIF_TEXT) item.text = in->pszText ? in->pszText : L"";
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  if (in->mask & LVIF_PARAM) item.param = in->lParam;
  // Goes through SetState rather than writing the bits here, so that exclusive focus and selection
  // hold and the parent is told.
  if (in->mask & LVIF_STATE) SetState(hwnd, state, in->iItem, in->state, in->stateMask);
  // A redraw is enough, without a new layout, because the size of a cell depends on the icon size,
  // the font and the set spacing, not on an item's text or image index.
  Redraw(hwnd);
  return TRUE;
}

// The search starts after start, so -1 begins at item 0 and passing the last result back walks
// through all matches. Both flags together need an item that has both bits; with neither, wanted
// is 0 and the very next item matches. Other flags are ignored.
int NextItem(const ListViewState& state, int start, UINT flags) {
  const UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
  for (int i = std::max(start + 1, 0); i < static_cast<int>(state.items.size()); ++i) {
    if ((state.items[static_cast<std::size_t>(i)].state & wanted) == wanted) return i;
  }
  return -1;
}

BOOL ItemRect(HWND hwnd, const ListViewState& state, int index, RECT* rect) {
  if (!rect || !Valid(state, index)) return FALSE;
  // On entry rect->left holds the code of the part wanted, and the same struct then receives the
  // answer, so the code has to be read before the assignment.
  switch (rect->left) {
    case LVIR_ICON: *rect = ItemIcon(hwnd, state, index); break;
    case LVIR_LABEL: *rect = ItemLabel(hwnd, state, index); break;
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS: *rect = ItemBounds(hwnd, state, index); break;
    default: return FALSE;
  }
  return TRUE;
}

// Positive dy moves further down the content. The result is TRUE even when the position did not
// change.
BOOL ScrollBy(HWND hwnd, ListViewState& state, int dy) {
  if (state.scroll.SetPos(state.scroll.pos() + dy)) Redraw(hwnd);
  return TRUE;
}

BOOL EnsureVisible(HWND hwnd, ListViewState& state, int index) {
  if (!Valid(state, index)) return FALSE;
  RECT client;
  GetClientRect(hwnd, &client);
  const RECT bounds = ItemBounds(hwnd, state, index);
  if (bounds.top < client.top) return ScrollBy(hwnd, state, bounds.top - client.top);
  // The smaller of the two distances wins. In a list 300 high, an item from 280 to 360 scrolls by
  // min(60, 280) = 60, just enough to show its bottom; one from 100 to 500 scrolls by min(200,
  // 100) = 100.
  if (bounds.bottom > client.bottom) {
    // An item taller than the list shows its top.
    return ScrollBy(hwnd, state, std::min(bounds.bottom - client.bottom, bounds.top - client.top));
  }
  return TRUE;
}

LRESULT SetIconSpacing(HWND hwnd, ListViewState& state, LPARAM lparam) {
  // Taken before the change, and it is the spacing in effect: if none was set, the caller gets the
  // size derived from icon and font.
  const SIZE old = Spacing(hwnd, state);
  // The cast to short keeps the sign of each half, so a packed -1 reads as -1 rather than 65535.
  // Zero and negative values are stored as 0, which brings the derived spacing back for that axis.
  const int cx = static_cast<short>(LOWORD(lparam));
  const int cy = static_cast<short>(HIWORD(lparam));
  state.spacing.cx = cx > 0 ? cx : 0;
  state.spacing.cy = cy > 0 ? cy : 0;
  Relayout(hwnd, state);
  return MAKELONG(static_cast<WORD>(old.cx), static_cast<WORD>(old.cy));
}

void SendActivate(HWND hwnd, const ListViewState& state, UINT code, int index, POINT at) {
  NMITEMACTIVATE activate;
  activate.iItem = index;
  activate.ptAction = at;
  // The index is -1 for a click on empty space, so the item is looked up only when there is one.
  if (Valid(state, index)) {
    activate.uNewState = state.items[static_cast<std::size_t>(index)].state;
    activate.lParam = state.items[static_cast<std::size_t>(index)].param;
  }
  SendNotify(hwnd, activate.hdr, code);
}

bool IsDoubleTap(const ListViewState& state, int index, POINT at) {
  // The test on index stops two taps on empty space, both -1, from pairing up. The tick difference
  // is unsigned and stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
  return index >= 0 && index == state.last_tap_item && GetTickCount() - state.last_tap_tick <= kDoubleTapMs &&
         std::abs(at.x - state.last_tap_at.x) <= kDoubleTapSlop &&
         std::abs(at.y - state.last_tap_at.y) <= kDoubleTapSlop;
}

void ButtonDown(HWND hwnd, ListViewState& state, POINT at) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  // The scroll bar gets the press first, so a tap on it neither selects an item nor clears the
  // selection. The capture is taken only if the press began a drag of the bar.
  if (state.scroll.Press(client, at)) {
    Redraw(hwnd);
    if (state.scroll.dragging()) {
      state.press = Press::kBar;
      SetCapture(hwnd);
    }
    return;
  }
  const int hit = HitTest(hwnd, state, at, nullptr);
  if (IsDoubleTap(state, hit, at)) {
    // Forgetting the tap makes a third quick tap count as a first one. Returning before press is
    // set means that the release finds kNone and adds no NM_CLICK after the NM_DBLCLK.
    state.last_tap_item = -1;
    SendActivate(hwnd, state, NM_DBLCLK, hit, at);
    return;
  }
  // Remembered at the press, so the double-tap time runs from one press to the next. An empty spot
  // stores -1, which also ends any earlier pairing.
  state.last_tap_item = hit;
  state.last_tap_tick = GetTickCount();
  state.last_tap_at = at;
  state.dragged = false;
  state.pending_single = false;
  if (hit >= 0) {
    const bool keep_group =
        !SingleSelection(hwnd) && (state.items[static_cast<std::size_t>(hit)].state & LVIS_SELECTED);
    if (keep_group) {
      // The group may be about to be dragged; the tap narrows it to this item on release.
      state.pending_single = true;
      // Moves only the focus. SelectOnly here would clear the rest of the group before MouseMove
      // could tell whether it is being dragged.
      SetState(hwnd, state, hit, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
      SelectOnly(hwnd, state, hit);
    }
  } else {
    SelectOnly(hwnd, state, -1);
  }
  state.press = hit >= 0 ? Press::kItem : Press::kEmpty;
  state.press_item = hit;
  // Stored with the scroll position added, so that the point stays with the content if the list
  // scrolls during the touch: a press at y 50 with the list scrolled by 200 is kept as 250.
  state.press_at = POINT{at.x, at.y + state.scroll.pos()};
  // Keeps moves and the release coming here when the finger leaves the window.
  SetCapture(hwnd);
}

// Selects exactly the items whose cells meet the band from the press to the finger.
void DragBand(HWND hwnd, ListViewState& state, POINT at) {
  const int offset = state.scroll.pos();
  // Back in client coordinates: with press_at.y 250, offset 200 and the finger at 80, top is
  // min(250, 280) - 200 = 50 and bottom is 280 - 200 + 1 = 81. The added 1 matters because RECT
  // excludes its right and bottom edges; a perfectly level slide would otherwise give an empty
  // band, which meets nothing.
  const RECT band{std::min(state.press_at.x, at.x), std::min<LONG>(state.press_at.y, at.y + offset) - offset,
                  std::max(state.press_at.x, at.x) + 1, std::max<LONG>(state.press_at.y, at.y + offset) - offset + 1};
  for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
    const RECT icon = ItemIcon(hwnd, state, i);
    const RECT label = ItemLabel(hwnd, state, i);
    RECT meet;
    const bool inside = IntersectRect(&meet, &band, &icon) || IntersectRect(&meet, &band, &label);
    // Items outside are cleared as well, so the selection shrinks again when the finger moves
    // back.
    SetState(hwnd, state, i, inside ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

void MouseMove(HWND hwnd, ListViewState& state, POINT at) {
  if (state.press == Press::kBar) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int old = state.scroll.pos();
    state.scroll.Drag(client, at);
    if (state.scroll.pos() != old) Redraw(hwnd);
    return;
  }
  if (state.press == Press::kNone) return;
  const POINT start{state.press_at.x, state.press_at.y - state.scroll.pos()};
  // Once dragged is set the threshold no longer applies, so a band can be drawn back to nearly
  // nothing without freezing.
  if (!state.dragged && std::abs(at.x - start.x) <= kDragThreshold && std::abs(at.y - start.y) <= kDragThreshold) {
    return;
  }
  state.dragged = true;
  // The slide turns the tap into a drag, so the group keeps its selection on release, and the next
  // tap cannot pair with this one.
  state.pending_single = false;
  state.last_tap_item = -1;
  if (state.press == Press::kItem) {
    // The parent takes the drag over from here.
    const int item = state.press_item;
    // Cleared before the capture is released, so that WM_CAPTURECHANGED finds nothing to cancel,
    // and before the notification, so that the list is already out of the touch when the parent
    // starts its own handling.
    state.press = Press::kNone;
    if (GetCapture() == hwnd) ReleaseCapture();
    NMLISTVIEW drag;
    drag.iItem = item;
    // The point where the finger went down, not where it is now, so the parent can work out the
    // grip on the item.
    drag.ptAction = start;
    if (Valid(state, item)) drag.lParam = state.items[static_cast<std::size_t>(item)].param;
    SendNotify(hwnd, drag.hdr, LVN_BEGINDRAG);
    return;
  }
  // In a single-selection list a slide from empty space selects nothing, but dragged is set all
  // the same, so its release sends no NM_CLICK.
  if (!SingleSelection(hwnd)) DragBand(hwnd, state, at);
}

void ButtonUp(HWND hwnd, ListViewState& state, POINT at) {
  const Press press = state.press;
  // Cleared before the capture goes, so that the capture change does not count as a cancel.
  state.press = Press::kNone;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (press == Press::kBar) {
    state.scroll.Release();
    return;
  }
  // Nothing is left to report after the second tap of a double tap, a cancelled touch, a drag
  // handed to the parent or a finished band.
  if (press == Press::kNone || state.dragged) return;
  if (state.pending_single) {
    state.pending_single = false;
    // Narrows the group before NM_CLICK goes out, so the parent sees the final selection when it
    // handles the click.
    SelectOnly(hwnd, state, state.press_item);
  }
  SendActivate(hwnd, state, NM_CLICK, state.press_item, at);
}

LRESULT Handle(HWND hwnd, ListViewState& state, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      // The line height has to be known before the layout, as the default cell height includes two
      // lines of label.
      state.line_height = MeasureLineHeight(nullptr);
      UpdateLayout(hwnd, state);
      return 0;
    // Claims the background as erased; PaintListView fills the whole client area itself, and
    // erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintListView(hwnd, state); return 0;
    case WM_SIZE: Relayout(hwnd, state); return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      state.line_height = MeasureLineHeight(state.font);
      Relayout(hwnd, state);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_SETFOCUS:
      state.focused = true;
      Redraw(hwnd);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      Redraw(hwnd);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Keys are only passed on to the parent; the list does not move its focus or selection with
    // them.
    case WM_KEYDOWN: {
      NMLVKEYDOWN key;
      key.wVKey = static_cast<WORD>(wparam);
      SendNotify(hwnd, key.hdr, LVN_KEYDOWN);
      return 0;
    }
    case WM_LBUTTONDOWN:
    // The system's double click is treated as a plain press. IsDoubleTap makes that decision with
    // its own time and distance limits.
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(hwnd)) ButtonDown(hwnd, state, PointOf(lparam));
      return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, state, PointOf(lparam)); return 0;
    case WM_LBUTTONUP: ButtonUp(hwnd, state, PointOf(lparam)); return 0;
    // Reached with a press still set only when something else took the capture. The touch then
    // ends with no click, and the selection stays as it is.
    case WM_CAPTURECHANGED:
      if (state.press != Press::kNone) {
        state.press = Press::kNone;
        state.scroll.Release();
      }
      return 0;

    case LVM_GETBKCOLOR: return state.background;
    case LVM_SETBKCOLOR:
      state.background = static_cast<COLORREF>(lparam);
      Redraw(hwnd);
      return TRUE;
    case LVM_GETTEXTCOLOR: return state.text;
    case LVM_SETTEXTCOLOR:
      state.text = static_cast<COLORREF>(lparam);
      Redraw(hwnd);
      return TRUE;
    case LVM_GETTEXTBKCOLOR: return state.text_background;
    case LVM_SETTEXTBKCOLOR:
      state.text_background = static_cast<COLORREF>(lparam);
      Redraw(hwnd);
      return TRUE;
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(static_cast<int>(wparam) == LVSIL_NORMAL ? state.normal : state.small);
    case LVM_SETIMAGELIST: {
      HIMAGELIST& slot = static_cast<int>(wparam) == LVSIL_NORMAL ? state.normal : state.small;
      // The previous list goes back to the caller; it is not destroyed here, and neither is the
      // new one. The layout follows because the normal list's icon size determines the cells.
      const HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lparam);
      Relayout(hwnd, state);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(state.items.size());
    case LVM_INSERTITEM: return InsertItem(hwnd, state, reinterpret_cast<const LVITEM*>(lparam));
    case LVM_DELETEITEM: return DeleteItem(hwnd, state, static_cast<int>(wparam));
    case LVM_DELETEALLITEMS:
      state.items.clear();
      ForgetTouch(state);
      state.scroll.SetPos(0);
      Relayout(hwnd, state);
      return TRUE;
    case LVM_GETITEM: return GetItem(state, reinterpret_cast<LVITEM*>(lparam));
    case LVM_SETITEM: return SetItem(hwnd, state, reinterpret_cast<const LVITEM*>(lparam));
    case LVM_GETITEMTEXT: {
      const int index = static_cast<int>(wparam);
      auto* item = reinterpret_cast<LVITEM*>(lparam);
      if (!item || !Valid(state, index)) return 0;
      return CopyText(state.items[static_cast<std::size_t>(index)].text, item->pszText,
                      static_cast<std::size_t>(std::max(item->cchTextMax, 0)));
    }
    case LVM_SETITEMTEXT: {
      const int index = static_cast<int>(wparam);
      const auto* item = reinterpret_cast<const LVITEM*>(lparam);
      if (!item || !Valid(state, index)) return FALSE;
      state.items[static_cast<std::size_t>(index)].text = item->pszText ? item->pszText : L"";
      Redraw(hwnd);
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      const int index = static_cast<int>(wparam);
      const auto* item = reinterpret_cast<const LVITEM*>(lparam);
      if (!item) return FALSE;
      // Index -1 applies the change to all items. Turning a bit off passes through for each of
      // them, while in a multiple-selection list a request to select and focus selects all items
      // and leaves the focus alone.
      if (index == -1) {
        for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
          // Focus belongs to one item at most, and so does a single selection.
          UINT mask = item->stateMask;
          if (item->state & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;
          if (SingleSelection(hwnd) && (item->state & LVIS_SELECTED)) mask &= ~LVIS_SELECTED;
          SetState(hwnd, state, i, item->state, mask);
        }
        return TRUE;
      }
      if (!Valid(state, index)) return FALSE;
      SetState(hwnd, state, index, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      const int index = static_cast<int>(wparam);
      return Valid(state, index) ? state.items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lparam) : 0;
    }
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.items.begin(), state.items.end(),
                           [](const ListItem& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM: return NextItem(state, static_cast<int>(wparam), static_cast<UINT>(lparam));
    case LVM_GETITEMRECT: return ItemRect(hwnd, state, static_cast<int>(wparam), reinterpret_cast<RECT*>(lparam));
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lparam);
      if (!info) return -1;
      info->iItem = HitTest(hwnd, state, info->pt, &info->flags);
      info->iSubItem = 0;
      return info->iItem;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(hwnd, state, static_cast<int>(wparam));
    case LVM_SCROLL: return ScrollBy(hwnd, state, static_cast<int>(lparam));
    // Items have no positions of their own, only their order, so arranging comes down to laying
    // out the grid again.
    case LVM_ARRANGE: Relayout(hwnd, state); return TRUE;
    case LVM_SETICONSPACING: return SetIconSpacing(hwnd, state, lparam);
    default: break;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return StatefulProc<ListViewState, Handle>(hwnd, msg, wparam, lparam);
}

}  // namespace vemo::controls
