// Window tests run in a forked child inside a private session: the window core binds a process to
// the session it first used, so every test gets a fresh process.
#pragma once

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>
#include <support/window_session.h>
#include <win/headless.h>
#include <win/queue.h>

namespace vemo::mfc::testing {

using WindowTest = test::WindowSessionTest;

// The colour the headless screen shows at a point of a top-level window.
inline COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = win::CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Dispatch what is queued, at most 200 or 100 messages, so that a window that keeps posting
// cannot hold a test up.
inline void Pump() {
  MSG msg;
  for (int i = 0; i < 200 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessage(&msg);
}
inline void PumpPending() {
  MSG msg;
  for (int i = 0; i < 100 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) ::DispatchMessage(&msg);
}

}  // namespace vemo::mfc::testing
