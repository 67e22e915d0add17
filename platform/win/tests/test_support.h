// Every test runs in its own session and runtime folder, and its window code runs in forked
// children: the window core binds a process to the session it first used.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <support/scoped_session.h>
#include <win/headless.h>
#include <win/win.h>

namespace vemo::win::testing {

using SessionTest = vemo::test::SessionTest;

// Runs body in a forked child; the child's gtest failures become its exit status.
pid_t Fork(const std::function<void()>& body);
// Waits for a child and returns its exit status (-1 when it did not exit normally).
int Join(pid_t pid);
// Runs body in a child and expects it to pass.
void InChild(const std::function<void()>& body);

// A pipe for handing numbers between the processes of a test.
class Channel {
 public:
  Channel();
  ~Channel();
  void Put(std::uint64_t value);
  std::uint64_t Get();  // blocks; 0 when the other end closed

 private:
  int fds_[2];
};

// A window handle as a number for a Channel, and back.
inline std::uint64_t Number(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }
inline HWND Handle(std::uint64_t number) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(number)); }

// A private message the tests' windows answer by sleeping lParam ms.
constexpr UINT kSleep = WM_USER + 1;

// The colour the headless screen shows at a point of a top-level window (0x00RRGGBB as presented).
inline COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Dispatches what is queued, the paints among it, up to 50 messages.
inline void PaintAll() {
  MSG msg;
  for (int i = 0; i < 50 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
}

// Translates and dispatches until the queue is empty.
inline void Drain() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Runs the message loop until WM_QUIT and returns its exit code.
inline int RunLoop() {
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace vemo::win::testing
