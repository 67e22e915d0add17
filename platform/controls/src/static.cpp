// The "STATIC" class: text on the parent's WM_CTLCOLORSTATIC brush, in the colours the parent set
// on the DC and the font given by WM_SETFONT; without a brush the text lies on what is under it.
#include <controls/static.h>

#include <string>

#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/window.h>

#include "control_state.h"

namespace vemo::controls {
namespace {

struct StaticState {
  HFONT font = nullptr;  // WM_SETFONT's font (not owned); the DC's default when null
};

UINT Alignment(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return DT_CENTER;
    case SS_RIGHT: return DT_RIGHT;
    default: return DT_LEFT;
  }
}

void Paint(HWND hwnd, const StaticState& state) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(0, 0, 0));
  if (HBRUSH brush = ParentBrush(hwnd, WM_CTLCOLORSTATIC, hdc)) FillRect(hdc, &client, brush);
  const HGDIOBJ old_font = state.font ? SelectObject(hdc, state.font) : nullptr;
  std::wstring text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
  const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &client, Alignment(style) | DT_WORDBREAK | DT_NOPREFIX);
  if (old_font) SelectObject(hdc, old_font);
  EndPaint(hwnd, &paint);
}

LRESULT Handle(HWND hwnd, StaticState& state, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(hwnd, state); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      if (GetWindowLongPtr(hwnd, GWL_STYLE) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, msg, wparam, lparam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_SETFONT:
      state.font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return StatefulProc<StaticState, Handle>(hwnd, msg, wparam, lparam);
}

}  // namespace vemo::controls
