// Control tests run in a forked child inside a private session (the window core binds a process to
// the session it first used). The child makes a parent window that records what its controls tell
// it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <controls/controls.h>
#include <gdi/gdi.h>
#include <gtest/gtest.h>
#include <support/window_session.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>
#include <win/window.h>

namespace vemo::controls::testing {

// What the parent window saw. One per child process.
struct ParentLog {
  std::vector<WPARAM> commands;  // WM_COMMAND wParams
  std::vector<LPARAM> senders;   // WM_COMMAND lParams
  std::vector<DRAWITEMSTRUCT> draws;
  HBRUSH static_brush = nullptr;  // answer to WM_CTLCOLORSTATIC
  COLORREF static_text = RGB(0, 0, 0);
  std::function<void()> on_app;  // run when the parent gets WM_APP
};

inline ParentLog& Log() {
  static ParentLog log;
  return log;
}

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_COMMAND:
      Log().commands.push_back(wparam);
      Log().senders.push_back(lparam);
      return 0;
    case WM_DRAWITEM: Log().draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)); return TRUE;
    case WM_CTLCOLORSTATIC:
      SetTextColor(reinterpret_cast<HDC>(wparam), Log().static_text);
      return reinterpret_cast<LRESULT>(Log().static_brush);
    case WM_APP:
      if (Log().on_app) Log().on_app();
      return 0;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

// Pure colours the tests paint with and look for.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// Where the parent sits on the screen; controls' client points are offset by it.
constexpr int kParentX = 100, kParentY = 50;

// A green parent window of its own class, whose procedure is proc, in the foreground.
inline HWND MakeParentOf(LPCWSTR class_name, WNDPROC proc) {
  EXPECT_TRUE(RegisterStandardControls());
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = class_name;
  wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
  RegisterClass(&wc);
  const HWND parent = CreateWindowEx(0, class_name, L"parent", WS_POPUP | WS_VISIBLE, kParentX, kParentY, 400, 300,
                                     nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(parent);
  return parent;
}

inline HWND MakeParent() { return MakeParentOf(L"TestParent", ParentProc); }

// Controls go below their earlier siblings, so that z-order (and with it the dialog walks) follows
// the order of creation whatever the core does with new children.
inline HWND MakeControl(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int id, RECT r) {
  const HWND control =
      CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return control;
}

inline void Pump() {
  MSG msg;
  for (int i = 0; i < 200 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// A mouse event at a point of the parent's client area.
inline void Mouse(UINT msg, int x, int y) {
  win::InjectMouse(msg, POINT{kParentX + x, kParentY + y}, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON);
  Pump();
}

inline void Key(UINT vk) {
  win::InjectKey(WM_KEYDOWN, vk);
  win::InjectKey(WM_KEYUP, vk);
  Pump();
}

inline COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = win::CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The columns of a rectangle of the parent that hold a pixel other than the background.
inline std::pair<int, int> InkColumns(HWND parent, RECT r, COLORREF background) {
  int first = -1, last = -1;
  for (int x = r.left; x < r.right; ++x) {
    for (int y = r.top; y < r.bottom; ++y) {
      if (Shown(parent, x, y) != background) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

using ControlsTest = test::WindowSessionTest;

}  // namespace vemo::controls::testing
