// The "COMBOBOX" class. The entries live in the combo box; while it is open they are copied into a
// pop-up "LISTBOX". The combo box keeps the capture for as long as the list is open, so that it
// sees taps outside, and hands the touches that land on the list over to it.
#include <controls/combobox.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <controls/imagelist.h>
#include <controls/listbox.h>
#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"
#include "control_util.h"
#include "label_order.h"
#include "line_height.h"
#include "text_rows.h"

namespace vemo::controls {
namespace {

constexpr COLORREF kComboFrame = RGB(96, 96, 96);
constexpr COLORREF kArrowFace = RGB(192, 192, 192);

struct ComboState {
  TextRows entries;
  int selected = -1;
  HFONT font = nullptr;
  int line_height = 16;
  int list_height = 0;      // the height asked at creation, field and list together
  HWND list = nullptr;      // the open list
  bool opening = false;     // the press that opened the list is still down
  bool forwarding = false;  // a press on the open list is being handed over
};

// The open list's frame, one pixel on each side.
constexpr int kListFrame = 2;

int Count(const ComboState& state) { return RowCount(state.entries); }
bool Valid(const ComboState& state, int i) { return ValidRow(state.entries, i); }
int RowHeight(const ComboState& state) { return state.line_height + kRowPadding; }

void FitField(HWND hwnd, const ComboState& state) {
  const RECT client = Client(hwnd);
  SetWindowPos(hwnd, nullptr, 0, 0, client.right - client.left, RowHeight(state),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the open list goes, in screen coordinates.
RECT ListRect(HWND hwnd, const ComboState& state) {
  RECT field;
  GetWindowRect(hwnd, &field);
  // As many whole rows as the given height leaves room for, inside the list's one-pixel frame: a
  // row cut in half at the bottom would read as a different entry.
  const int rows = std::max(Count(state), 1);
  const int room = std::max(state.list_height - (field.bottom - field.top), RowHeight(state) + kListFrame);
  const int fit = std::max((room - kListFrame) / RowHeight(state), 1);
  const int height = std::min(rows, fit) * RowHeight(state) + kListFrame;
  RECT screen{0, 0, 800, 480};
  GetWindowRect(GetDesktopWindow(), &screen);
  RECT below{field.left, field.bottom, field.right, field.bottom + height};
  if (below.bottom > screen.bottom && field.top - height >= screen.top) {
    return RECT{field.left, field.top - height, field.right, field.top};
  }
  return below;
}

void Open(HWND hwnd, ComboState& state) {
  if (state.list) return;
  NotifyParent(hwnd, CBN_DROPDOWN);
  if (state.list || !IsWindow(hwnd)) return;
  const RECT r = ListRect(hwnd, state);
  const HWND list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, WC_LISTBOX, L"", WS_POPUP | WS_BORDER, r.left,
                                   r.top, r.right - r.left, r.bottom - r.top, hwnd, nullptr, nullptr, nullptr);
  if (!list) return;
  SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(RowHeight(state)), 0));
  for (const TextRow& entry : state.entries)
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(state.selected), 0);
  state.list = list;
  ShowWindow(list, SW_SHOWNOACTIVATE);
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Closes the open list; choice is the entry chosen, or -1 when the list was given up.
void Close(HWND hwnd, ComboState& state, int choice) {
  if (!state.list) return;
  const HWND list = state.list;
  state.list = nullptr;
  state.opening = false;
  state.forwarding = false;
  DestroyWindow(list);
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  const bool chosen = Valid(state, choice);
  const bool changed = chosen && choice != state.selected;
  if (changed) state.selected = choice;
  NotifyParent(hwnd, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyParent(hwnd, CBN_CLOSEUP);
  if (changed) NotifyParent(hwnd, CBN_SELCHANGE);
}

// A touch point of the combo box in the open list's client coordinates, and whether it lies on it.
bool OnList(HWND hwnd, const ComboState& state, POINT at, LPARAM* list_point) {
  POINT screen = at;
  ClientToScreen(hwnd, &screen);
  RECT list;
  GetWindowRect(state.list, &list);
  POINT local = screen;
  ScreenToClient(state.list, &local);
  *list_point = MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y));
  return PtInRect(&list, screen) != FALSE;
}

void ButtonDown(HWND hwnd, ComboState& state, POINT at) {
  if (!state.list) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    state.opening = true;
    Open(hwnd, state);
    return;
  }
  LPARAM list_point = 0;
  if (OnList(hwnd, state, at, &list_point)) {
    state.forwarding = true;
    SendMessage(state.list, WM_LBUTTONDOWN, MK_LBUTTON, list_point);
    return;
  }
  Close(hwnd, state, -1);
}

void MouseMove(HWND hwnd, ComboState& state, POINT at) {
  if (!state.list || !state.forwarding) return;
  LPARAM list_point = 0;
  OnList(hwnd, state, at, &list_point);
  SendMessage(state.list, WM_MOUSEMOVE, MK_LBUTTON, list_point);
}

void ButtonUp(HWND hwnd, ComboState& state, POINT at) {
  if (!state.list) return;
  if (state.opening) {
    state.opening = false;
    return;
  }
  if (!state.forwarding) return;
  state.forwarding = false;
  LPARAM list_point = 0;
  OnList(hwnd, state, at, &list_point);
  SendMessage(state.list, WM_LBUTTONUP, 0, list_point);
  const LRESULT hit = SendMessage(state.list, LB_ITEMFROMPOINT, 0, list_point);
  if (HIWORD(hit) == 0) Close(hwnd, state, LOWORD(hit));
}

void Paint(HWND hwnd, ComboState& state) {
  PAINTSTRUCT paint;
  const HDC hdc = BeginPaint(hwnd, &paint);
  const RECT client = Client(hwnd);
  const HGDIOBJ old_font = state.font ? SelectObject(hdc, state.font) : nullptr;
  SetTextColor(hdc, RGB(0, 0, 0));
  const HBRUSH brush = ParentBrush(hwnd, WM_CTLCOLORLISTBOX, hdc);
  if (brush) {
    FillRect(hdc, &client, brush);
  } else {
    FillSolidRect(hdc, client, RGB(255, 255, 255));
  }
  const int arrow_width = client.bottom - client.top;
  RECT arrow{client.right - arrow_width, client.top, client.right, client.bottom};
  FillSolidRect(hdc, arrow, kArrowFace);
  const int cx = (arrow.left + arrow.right) / 2;
  const int cy = (arrow.top + arrow.bottom) / 2;
  const int size = std::max(arrow_width / 5, 2);
  for (int row = 0; row < size; ++row)
    FillSolidRect(hdc, cx - size + row, cy - size / 2 + row, 2 * (size - row), 1, RGB(0, 0, 0));
  Draw3dRect(hdc, client, kComboFrame, kComboFrame);
  if (Valid(state, state.selected)) {
    RECT text{client.left + 4, client.top, arrow.left - 2, client.bottom};
    SetBkMode(hdc, TRANSPARENT);
    const std::wstring& label = state.entries[static_cast<std::size_t>(state.selected)].text;
    DrawText(hdc, label.c_str(), static_cast<int>(label.size()), &text,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (old_font) SelectObject(hdc, old_font);
  EndPaint(hwnd, &paint);
}

LRESULT Insert(HWND hwnd, ComboState& state, int at, LPCWSTR text) {
  if (at < 0 || at > Count(state)) at = Count(state);
  state.entries.insert(state.entries.begin() + at, TextRow{text ? text : L"", 0});
  if (state.selected >= at) ++state.selected;
  InvalidateRect(hwnd, nullptr, FALSE);
  return at;
}

void Choose(HWND hwnd, ComboState& state, int i) {
  if (!Valid(state, i) || i == state.selected) return;
  state.selected = i;
  InvalidateRect(hwnd, nullptr, FALSE);
  NotifyParent(hwnd, CBN_SELCHANGE);
}

LRESULT Handle(HWND hwnd, ComboState& state, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      state.list_height = reinterpret_cast<const CREATESTRUCT*>(lparam)->cy;
      state.line_height = MeasureLineHeight(nullptr);
      FitField(hwnd, state);
      return 0;
    case WM_DESTROY:
      if (state.list) {
        const HWND list = state.list;
        state.list = nullptr;
        DestroyWindow(list);
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, state); return 0;
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      state.line_height = MeasureLineHeight(state.font);
      FitField(hwnd, state);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_GETDLGCODE: return state.list ? DLGC_WANTALLKEYS : DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(hwnd)) ButtonDown(hwnd, state, PointOf(lparam));
      return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, state, PointOf(lparam)); return 0;
    case WM_LBUTTONUP: ButtonUp(hwnd, state, PointOf(lparam)); return 0;
    case WM_CAPTURECHANGED:
      if (state.list && reinterpret_cast<HWND>(lparam) != hwnd) Close(hwnd, state, -1);
      return 0;
    case WM_KILLFOCUS: Close(hwnd, state, -1); return 0;
    case WM_KEYDOWN:
      if (state.list) {
        if (wparam == VK_ESCAPE) Close(hwnd, state, -1);
        if (wparam == VK_RETURN) Close(hwnd, state, static_cast<int>(SendMessage(state.list, LB_GETCURSEL, 0, 0)));
        if (wparam == VK_UP || wparam == VK_DOWN) SendMessage(state.list, WM_KEYDOWN, wparam, lparam);
        return 0;
      }
      if (wparam == VK_UP) Choose(hwnd, state, state.selected - 1);
      if (wparam == VK_DOWN) Choose(hwnd, state, state.selected + 1);
      return 0;

    case CB_ADDSTRING: {
      const auto* text = reinterpret_cast<LPCWSTR>(lparam);
      if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & CBS_SORT)) return Insert(hwnd, state, Count(state), text);
      const int at = SortedPosition(Count(state), text ? text : L"", false, [&](int i) {
        return std::wstring_view(state.entries[static_cast<std::size_t>(i)].text);
      });
      return Insert(hwnd, state, at, text);
    }
    case CB_INSERTSTRING: return Insert(hwnd, state, static_cast<int>(wparam), reinterpret_cast<LPCWSTR>(lparam));
    case CB_DELETESTRING: {
      const int i = static_cast<int>(wparam);
      if (!Valid(state, i)) return CB_ERR;
      state.entries.erase(state.entries.begin() + i);
      if (state.selected == i) {
        state.selected = -1;
      } else if (state.selected > i) {
        --state.selected;
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return Count(state);
    }
    case CB_RESETCONTENT:
      Close(hwnd, state, -1);
      state.entries.clear();
      state.selected = -1;
      InvalidateRect(hwnd, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT: return Count(state);
    case CB_GETCURSEL: return state.selected;
    case CB_SETCURSEL: {
      const int i = static_cast<int>(wparam);
      state.selected = Valid(state, i) ? i : -1;
      if (state.list) SendMessage(state.list, LB_SETCURSEL, static_cast<WPARAM>(state.selected), 0);
      InvalidateRect(hwnd, nullptr, FALSE);
      return Valid(state, i) ? i : CB_ERR;
    }
    case CB_GETLBTEXT:
      return CopyRowText(state.entries, static_cast<int>(wparam), reinterpret_cast<LPWSTR>(lparam), CB_ERR);
    case CB_GETLBTEXTLEN: return RowTextLength(state.entries, static_cast<int>(wparam), CB_ERR);
    case CB_GETITEMDATA: return RowData(state.entries, static_cast<int>(wparam), CB_ERR);
    case CB_SETITEMDATA: return SetRowData(state.entries, static_cast<int>(wparam), lparam, CB_OKAY, CB_ERR);
    case CB_SHOWDROPDOWN:
      if (wparam) {
        Open(hwnd, state);
      } else {
        Close(hwnd, state, -1);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return state.list ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* out = reinterpret_cast<RECT*>(lparam);
      if (!out) return CB_ERR;
      *out = state.list ? [&] { RECT r; GetWindowRect(state.list, &r); return r; }() : ListRect(hwnd, state);
      return TRUE;
    }
    default: break;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return StatefulProc<ComboState, Handle>(hwnd, msg, wparam, lparam);
}

}  // namespace vemo::controls
