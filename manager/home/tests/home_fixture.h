// Menu and button tests run headless in a forked child with the default skin, and record what the
// owner window and the launcher host were told.
#pragma once

#include <gdi/surface.h>
#include <manager/home/menu_dlg.h>
#include <mfc/wnd.h>
#include <support/window_session.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>
#include <win/window.h>

#include <filesystem>
#include <vector>

namespace vemo::home::testing {

// Stands in for the launcher. Running kFunctionDisplayOff sets displayOff and WakeDisplay clears
// it, so a test can turn the display off with one tap and watch the next one being used up by
// waking it.
class FakeMenuHost final : public IMenuHost {
 public:
  int RunFunction(int function) override {
    functions.push_back(function);
    if (function == kFunctionDisplayOff) displayOff = true;
    return 1;
  }
  bool IsDisplayOff() override { return displayOff; }
  void WakeDisplay() override {
    displayOff = false;
    ++wakes;
  }
  int GetMcuVersionDigit() override { return versionDigit; }
  int GetLanguage() override { return language; }

  std::vector<int> functions;
  bool displayOff = false;
  int wakes = 0;
  // The version is a character, not a number: '2' here, and 0 stands for a version not yet known.
  int versionDigit = '2';
  int language = 0;
};

// What reached the owner window.
struct OwnerLog {
  std::vector<UINT> commands;
  int closeMenus = 0;
};

// One log per process, shared by the window procedure and the test body. It keeps growing within a
// test, so a test with several cases must clear it between them.
inline OwnerLog& Owner() {
  static OwnerLog log;
  return log;
}

inline LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_COMMAND) {
    Owner().commands.push_back(LOWORD(wparam));
    return 0;
  }
  if (msg == WM_CLOSE_MENU) {
    // The request is only counted and the menu is left alone, so a test can go on sending close
    // requests to a screen that is still open.
    ++Owner().closeMenus;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

inline HWND MakeOwner() {
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = L"HomeTestOwner";
  // The result is not checked: registering the name a second time fails, but CreateWindowEx still
  // finds the first registration.
  RegisterClass(&wc);
  const HWND owner = CreateWindowEx(0, L"HomeTestOwner", L"MAGR", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr,
                                    nullptr, nullptr, nullptr);
  SetForegroundWindow(owner);
  return owner;
}

// Runs the thread's messages as a program's loop does, offering each to PreTranslateMessage.
inline void Pump() {
  MSG msg;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A message taken by PreTranslateMessage is not dispatched, which is what the wake-up tap
      // and the arrow keys depend on.
      if (!CWnd::WalkPreTranslateTree(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
}

// Must run before anything loads skin images or strings. Existing files are overwritten, so
// calling it again is harmless.
inline void InstallSkin(const vemo::test::ScopedSession& session) {
  namespace fs = std::filesystem;
  const fs::path home = session.HostPath("Vemo");
  fs::create_directories(home);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// For the rectangle (100,100)-(200,160) this gives (150,130).
inline POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace vemo::home::testing
