// Window tests of the skinned controls run in a forked child inside a private session, on the
// headless display and a fake message clock. The child makes a full-screen owner window that
// records what the controls post to it.
#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <mfc/wnd.h>
#include <support/window_session.h>
#include <sys/clock.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>

namespace vemo::gui::testing {

// A screen that keeps every command and every other message it is told to watch.
class COwnerWnd : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  std::vector<std::pair<WPARAM, LPARAM>> watched;
  UINT watch = 0;

  BOOL Make() { return CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr); }

  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override {
    commands.emplace_back(wparam, lparam);
    return TRUE;
  }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (watch && msg == watch) {
      watched.emplace_back(wparam, lparam);
      return 0;
    }
    return CWnd::WindowProc(msg, wparam, lparam);
  }
};

// Handles everything queued, letting windows see their keys first as a program's loop does.
inline void Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

inline void Mouse(UINT msg, int x, int y) {
  win::InjectMouse(msg, POINT{x, y}, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON);
  Pump();
}

// A press and release at a screen point.
inline void Tap(int x, int y) {
  Mouse(WM_LBUTTONDOWN, x, y);
  Mouse(WM_LBUTTONUP, x, y);
}

inline void Key(UINT vk) {
  win::InjectKey(WM_KEYDOWN, vk);
  win::InjectKey(WM_KEYUP, vk);
  Pump();
}

// What a top-level window shows at one of its points, as a COLORREF.
inline COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = win::CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Each test body runs in its own child with the message clock under its control.
class GuiWindowTest : public test::WindowSessionTest {
 protected:
  template <typename Body>
  static void InClockedChild(Body body) {
    InChild([&body] {
      FakeClock clock;
      win::UseMessageClock(&clock);
      body(clock);
      win::UseMessageClock(nullptr);
    });
  }
};

}  // namespace vemo::gui::testing
