// A library that opens a window before the program's start-up code gets the display the user
// chose, and the start-up code keeps that display instead of leaving the window behind.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>
#include <support/xvfb.h>

#include <win/backend.h>
#include <win/headless.h>
#include <win/window.h>
#include <win_x11/display.h>

#include "x11_session.h"

// Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <support/x_window_of.h>

namespace {

// Runs body in a fresh process, whose backend nothing has chosen yet, and expects it to pass.
void InFreshProcess(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child reported failures (see above)";
}

// Whether X has a window for the handle, waiting a little for the backend's requests to arrive.
bool OnX(Display* probe, HWND hwnd, bool expected) {
  bool found = false;
  for (int i = 0; i < 100; ++i) {
    found = vemo::test::XWindowOfHandle(probe, reinterpret_cast<std::uintptr_t>(hwnd)) != 0;
    if (found == expected) break;
    ::usleep(20000);
  }
  return found;
}

HWND OpenWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"EarlyWindow";
  RegisterClass(&wc);
  return CreateWindowEx(0, L"EarlyWindow", L"Early", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                        nullptr);
}

TEST(FirstUseDisplay, AWindowOpenedBeforeStartUpGetsTheChosenDisplay) {
  vemo::test::Xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  Session session(server);

  const struct {
    const char* choice;
    bool onX;
  } cases[] = {{"x11", true}, {"headless", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    InFreshProcess([&] {
      ::setenv("VEMO_DISPLAY", c.choice, 1);
      const HWND early = OpenWindow();
      ASSERT_NE(early, nullptr);
      EXPECT_EQ(vemo::win::CurrentHeadless() == nullptr, c.onX);
      Display* probe = XOpenDisplay(server.display().c_str());
      ASSERT_NE(probe, nullptr);
      EXPECT_EQ(OnX(probe, early, c.onX), c.onX);
      // What the class library's start-up does next.
      EXPECT_EQ(vemo::win::InstallDisplayBackend(), c.onX);
      EXPECT_EQ(OnX(probe, early, c.onX), c.onX) << "start-up left the early window behind";
      XCloseDisplay(probe);
      DestroyWindow(early);
    });
  }
}

}  // namespace
