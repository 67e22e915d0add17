// The "BUTTON" class. A press takes the capture; while it is held the button shows pushed only
// while the pointer is over it, and a release over it clicks. Losing the capture cancels.
#include <controls/button.h>

#include <cwchar>
#include <string>

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"
#include "control_util.h"

namespace vemo::controls {
namespace {

// Draws and runs every kind of button from one window procedure, with a ButtonState attached to
// each window from WM_NCCREATE to WM_NCDESTROY. Input messages change that state through small
// setters, which repaint at once when something differs, and a completed press ends in Click,
// which updates an automatic check or radio mark before telling the parent. Paint then chooses a
// drawing routine by the kind, or hands the job to the parent for an owner-drawn button. The kind
// is not stored in the state but read from the window style each time, because BM_SETSTYLE can
// change it.
constexpr int kMarkSize = 13;

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking_mouse = false;  // pressed with the pointer and holding the capture
  bool tracking_key = false;    // pressed with the space bar
  // Collects the ODA_ reasons since the last paint; Paint passes them to an owner-drawing parent
  // and then clears them.
  UINT pending_action = ODA_DRAWENTIRE;
  HFONT font = nullptr;  // WM_SETFONT's font (not owned); the DC's default when null
};

// The kind is a number in the low four bits, not a set of flags, so compare it whole: 0x0009 is an
// automatic radio button, although it contains the bit of BS_DEFPUSHBUTTON.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX; }

// Repaints at once, so that an owner-drawn button's parent sees every state change.
void RedrawNow(HWND hwnd, ButtonState& state, UINT action) {
  // Reasons are added rather than replaced, so two changes that end up in one paint are both
  // reported: ODA_SELECT and ODA_FOCUS give 6.
  state.pending_action |= action;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void SetPushed(HWND hwnd, ButtonState& state, bool pushed) {
  // An unchanged state must not repaint: pointer moves and repeated key presses come through here
  // again and again.
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  RedrawNow(hwnd, state, ODA_SELECT);
}

void SetCheck(HWND hwnd, ButtonState& state, UINT check) {
  if (state.check == check) return;
  state.check = check;
  RedrawNow(hwnd, state, ODA_SELECT);
}

// An automatic radio button that is clicked is checked and the others of its group unchecked.
void CheckWithinGroup(HWND hwnd) {
  const HWND parent = GetParent(hwnd);
  if (parent) {
    HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE);
    // The walk normally ends on coming back round to the starting button; the guard stops it after
    // 1024 steps if the group never leads back there.
    for (int guard = 0; other && other != hwnd && guard < 1024; ++guard) {
      wchar_t cls[16] = {};
      GetClassName(other, cls, 16);
      // The low style bits mean something else in other window classes, so the class name is
      // checked as well. Sixteen characters are enough, since a longer name cut short still
      // differs from "BUTTON".
      if (Kind(other) == BS_AUTORADIOBUTTON && ::wcscasecmp(cls, WC_BUTTON) == 0) {
        SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
      }
      other = GetNextDlgGroupItem(parent, other, FALSE);
    }
  }
  // This goes through the message because no ButtonState is at hand here. The others are cleared
  // first, so two buttons of the group are not shown checked on the way.
  SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

void Click(HWND hwnd, ButtonState& state) {
  const DWORD kind = Kind(hwnd);
  if (kind == BS_AUTOCHECKBOX) SetCheck(hwnd, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  if (kind == BS_AUTORADIOBUTTON) CheckWithinGroup(hwnd);
  // The mark is already updated here, so a parent that asks for BM_GETCHECK while handling the
  // click gets the new value. Callers do not touch the state after Click, which matters if the
  // parent destroys the button in its handler.
  NotifyParent(hwnd, BN_CLICKED);
}

UINT ItemState(HWND hwnd, const ButtonState& state) {
  UINT item = 0;
  if (state.pushed) item |= ODS_SELECTED;
  if (state.focused) item |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) item |= ODS_DISABLED;
  if (state.check == BST_CHECKED) item |= ODS_CHECKED;
  return item;
}

std::wstring TextOf(HWND hwnd) {
  // One extra place holds the terminator, and the resize below drops it again: "OK" needs a buffer
  // of 3 and ends as a string of 2.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void DrawLabel(HDC hdc, HWND hwnd, RECT rect, UINT format) {
  const std::wstring text = TextOf(hwnd);
  SetBkMode(hdc, TRANSPARENT);
  // Set after the parent has answered its colour message, so a text colour it chose in this DC is
  // replaced here.
  SetTextColor(hdc, IsWindowEnabled(hwnd) ? kDark : kGrayText);
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE | DT_VCENTER);
}

void DrawPushButton(HDC hdc, HWND hwnd, const RECT& client, const ButtonState& state, bool is_default) {
  FillSolidRect(hdc, client, kFace);
  RECT face = client;
  // The outline takes one pixel from the face, and the bevel below is drawn inside it.
  if (is_default || state.focused) {
    Draw3dRect(hdc, face, kDark, kDark);
    InflateRect(&face, -1, -1);
  }
  if (state.pushed) {
    Draw3dRect(hdc, face, kShadow, kShadow);
  } else {
    Draw3dRect(hdc, face, kLight, kDark);
    InflateRect(&face, -1, -1);
    Draw3dRect(hdc, face, kFace, kShadow);
  }
  // The label is centred in the whole client area, not in the shrunken face, so the text stays
  // still when the outline comes and goes; only a push moves it, by one pixel each way.
  RECT label = client;
  if (state.pushed) OffsetRect(&label, 1, 1);
  DrawLabel(hdc, hwnd, label, DT_CENTER);
}

void DrawMarkButton(HDC hdc, HWND hwnd, const RECT& client, const ButtonState& state, HBRUSH background) {
  if (background) {
    FillRect(hdc, &client, background);
  } else {
    FillSolidRect(hdc, client, kFace);
  }
  // Centres the mark vertically: in a client area 20 high, (20 - 13) / 2 puts it at rows 3 to 15.
  const int top = (client.top + client.bottom - kMarkSize) / 2;
  const RECT mark{client.left, top, client.left + kMarkSize, top + kMarkSize};
  const COLORREF fill = state.pushed ? kFace : kLight;
  if (IsRadio(Kind(hwnd))) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(0, 1, kShadow);
    const HGDIOBJ old_brush = SelectObject(hdc, brush);
    const HGDIOBJ old_pen = SelectObject(hdc, pen);
    Ellipse(hdc, mark.left, mark.top, mark.right, mark.bottom);
    // A brush has to be out of the DC before it is deleted. The pen stays selected for the dot and
    // is released after it.
    SelectObject(hdc, old_brush);
    DeleteObject(brush);
    if (state.check == BST_CHECKED) {
      HBRUSH dot = CreateSolidBrush(kDark);
      SelectObject(hdc, dot);
      Ellipse(hdc, mark.left + 4, mark.top + 4, mark.right - 4, mark.bottom - 4);
      SelectObject(hdc, old_brush);
      DeleteObject(dot);
    }
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
  } else {
    FillSolidRect(hdc, mark, fill);
    Draw3dRect(hdc, mark, kShadow, kLight);
    if (state.check == BST_CHECKED) {
      // A tick of three short strokes, thick enough to read on the car's screen.
      for (int i = 0; i < 7; ++i) {
        const int x = mark.left + 3 + i;
        // The offsets from the top run 5, 6, 7 and then 6, 5, 4, 3. With strokes 3 pixels high the
        // tick covers rows and columns 3 to 9, leaving a margin of 3 inside the 13-pixel box.
        const int y = i < 3 ? mark.top + 5 + i : mark.top + 7 - (i - 2);
        FillSolidRect(hdc, x, y, 1, 3, kDark);
      }
    }
  }
  RECT label = client;
  label.left += kMarkSize + 4;
  DrawLabel(hdc, hwnd, label, DT_LEFT);
}

void DrawGroupBox(HDC hdc, HWND hwnd, const RECT& client, HBRUSH background) {
  if (background) FillRect(hdc, &client, background);
  const std::wstring text = TextOf(hwnd);
  SIZE extent{};
  GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &extent);
  RECT frame = client;
  // Lowers the top edge to the middle of the caption: a text 16 high moves it down by 8.
  frame.top += extent.cy / 2;
  Draw3dRect(hdc, frame, kShadow, kShadow);
  if (!text.empty()) {
    // This box is filled again to break the frame line behind the caption. It is 4 pixels wider
    // than the text, which starts 2 pixels in, leaving a gap of 2 on either side.
    RECT label{client.left + 8, client.top, client.left + 12 + extent.cx, client.top + extent.cy};
    if (background) {
      FillRect(hdc, &label, background);
    } else {
      FillSolidRect(hdc, label, kFace);
    }
    label.left += 2;
    DrawLabel(hdc, hwnd, label, DT_LEFT);
  }
}

void Paint(HWND hwnd, ButtonState& state) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  // Owner drawing starts from the button's font too, as the platform's buttons do.
  const HGDIOBJ old_font = state.font ? SelectObject(hdc, state.font) : nullptr;
  const DWORD kind = Kind(hwnd);
  if (kind == BS_OWNERDRAW) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = state.pending_action;
    item.itemState = ItemState(hwnd, state);
    item.hwndItem = hwnd;
    item.hDC = hdc;
    item.rcItem = client;
    if (const HWND parent = GetParent(hwnd)) {
      SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
    }
  } else if (kind == BS_GROUPBOX) {
    DrawGroupBox(hdc, hwnd, client, ParentBrush(hwnd, WM_CTLCOLORSTATIC, hdc));
  } else if (IsCheck(kind) || IsRadio(kind)) {
    DrawMarkButton(hdc, hwnd, client, state, ParentBrush(hwnd, WM_CTLCOLORBTN, hdc));
  } else {
    DrawPushButton(hdc, hwnd, client, state, kind == BS_DEFPUSHBUTTON);
  }
  state.pending_action = 0;
  if (old_font) SelectObject(hdc, old_font);
  EndPaint(hwnd, &paint);
}

// Tells the dialog code how to treat the button. An owner-drawn one counts as an ordinary push
// button, and a group box answers as static text because it takes no input.
UINT DialogCode(DWORD kind) {
  switch (kind) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

// While the capture is held the point can lie outside the window. The right and bottom edges do
// not count: in a button 80 wide, x = 79 is inside and 80 is not.
bool Inside(HWND hwnd, LPARAM lparam) {
  RECT client;
  GetClientRect(hwnd, &client);
  return PtInRect(&client, PointOf(lparam)) != FALSE;
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) AttachState<ButtonState>(hwnd);
  ButtonState* state = StateOf<ButtonState>(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get the
  // default handling.
  if (!state) return DefWindowProc(hwnd, msg, wparam, lparam);
  const bool inert = Kind(hwnd) == BS_GROUPBOX;
  switch (msg) {
    case WM_NCDESTROY: {
      DetachState<ButtonState>(hwnd);
      return DefWindowProc(hwnd, msg, wparam, lparam);
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, *state); return 0;
    case WM_GETDLGCODE: return DialogCode(Kind(hwnd));
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; treating it as a press lets fast
    // tapping click each time.
    case WM_LBUTTONDBLCLK:
      if (inert || !IsWindowEnabled(hwnd)) return 0;
      state->tracking_mouse = true;
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetPushed(hwnd, *state, true);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking_mouse) SetPushed(hwnd, *state, Inside(hwnd, lparam));
      return 0;
    case WM_LBUTTONUP: {
      if (!state->tracking_mouse) return 0;
      // The flag goes first: the capture change that ReleaseCapture sends must not cancel.
      state->tracking_mouse = false;
      const bool click = Inside(hwnd, lparam);
      if (GetCapture() == hwnd) ReleaseCapture();
      SetPushed(hwnd, *state, false);
      if (click) Click(hwnd, *state);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (state->tracking_mouse) {
        state->tracking_mouse = false;
        SetPushed(hwnd, *state, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE && !inert && IsWindowEnabled(hwnd) && !state->tracking_mouse) {
        state->tracking_key = true;
        SetPushed(hwnd, *state, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      // Only a space pressed on this button clicks; if the focus or the enabled state was lost in
      // between, tracking_key is already false.
      if (wparam == VK_SPACE && state->tracking_key) {
        state->tracking_key = false;
        SetPushed(hwnd, *state, false);
        Click(hwnd, *state);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      state->focused = true;
      RedrawNow(hwnd, *state, ODA_FOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus abandons a press without a click, whether it came from the pointer or the
      // space bar.
      state->focused = false;
      state->tracking_key = false;
      if (state->tracking_mouse && GetCapture() == hwnd) ReleaseCapture();
      state->tracking_mouse = false;
      state->pushed = false;
      RedrawNow(hwnd, *state, ODA_FOCUS);
      return 0;
    case WM_ENABLE:
      if (!wparam) {
        state->tracking_key = false;
        if (state->tracking_mouse && GetCapture() == hwnd) ReleaseCapture();
        state->tracking_mouse = false;
        state->pushed = false;
      }
      RedrawNow(hwnd, *state, ODA_DRAWENTIRE);
      return 0;
    case WM_SETTEXT: {
      // The default handling stores the text first, since the repaint reads it back from the
      // window.
      const LRESULT result = DefWindowProc(hwnd, msg, wparam, lparam);
      RedrawNow(hwnd, *state, ODA_DRAWENTIRE);
      return result;
    }
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) RedrawNow(hwnd, *state, ODA_DRAWENTIRE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case BM_GETCHECK: return state->check;
    case BM_SETCHECK: {
      const DWORD kind = Kind(hwnd);
      // Other kinds ignore the message, and the mask keeps just the two check bits, clear of
      // BST_PUSHED and BST_FOCUS in BM_GETSTATE.
      if (IsCheck(kind) || IsRadio(kind)) SetCheck(hwnd, *state, static_cast<UINT>(wparam) & 3);
      return 0;
    }
    case BM_GETSTATE: return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, *state, wparam != 0); return 0;
    case BM_SETSTYLE: {
      const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
      // Replaces the kind alone and keeps the other style bits: 0x50010000 with a wparam of 1
      // becomes 0x50010001.
      SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~BS_TYPEMASK) | (wparam & BS_TYPEMASK)));
      if (lparam) RedrawNow(hwnd, *state, ODA_DRAWENTIRE);
      return 0;
    }
    case BM_CLICK:
      if (!inert && IsWindowEnabled(hwnd)) Click(hwnd, *state);
      return 0;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace vemo::controls
