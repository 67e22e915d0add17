// In-process tests of a game screen: each test runs in a forked child on the headless display, in a
// private session with the default skin installed, and drives the screen by injected taps and keys
// on its own thread. Header-only; the test programs link the window layer themselves.
#pragma once

#include <gtest/gtest.h>
#include <mfc/winapp.h>
#include <mfc/wnd.h>
#include <support/window_session.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/paint.h>
#include <win/queue.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace vemo::games::testing {

// Hands every queued message to its window as the program's loop does, keys through the
// windows' PreTranslateMessage first.
inline void Pump() {
  MSG msg;
  for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Pumps until the condition holds or the time is up; whether it holds.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    // Wakes as soon as a message comes (a worker's result), or after a millisecond at most.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

// Pumps for a while whatever happens.
inline void PumpFor(std::chrono::milliseconds time) {
  PumpUntil([] { return false; }, time);
}

// A stylus tap at a point of the screen.
inline void Tap(POINT screen) {
  vemo::win::InjectMouse(WM_LBUTTONDOWN, screen, MK_LBUTTON);
  vemo::win::InjectMouse(WM_LBUTTONUP, screen, 0);
  Pump();
}

inline void Key(UINT vk) {
  vemo::win::InjectKey(WM_KEYDOWN, vk);
  vemo::win::InjectKey(WM_KEYUP, vk);
  Pump();
}

// What the screen shows at a point, as a COLORREF.
inline COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = vemo::win::CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Keeps a picture of the screen among the build's artefacts.
inline void SaveShot(HWND top, const std::string& name) {
  std::filesystem::create_directories(ARTIFACT_DIR);
  EXPECT_TRUE(vemo::win::SaveWindowPng(top, (std::string(ARTIFACT_DIR) + "/" + name + ".png").c_str()));
}

class GameScreenTest : public vemo::test::WindowSessionTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
  }

  // Runs the body in a child process with an application object, as a game program has one.
  static void InGame(const std::function<void()>& body) {
    InChild([&] {
      CWinApp app(L"game test");
      body();
    });
  }
};

}  // namespace vemo::games::testing
