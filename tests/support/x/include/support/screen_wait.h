// Waiting on a screen under test: for a condition, for the screen to settle (two captures in a row
// agree), for it to settle showing what a test looks for, or to change and settle again. A program
// draws asynchronously, so every check of what it shows starts from a settled shot.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include <base/wintypes.h>
#include <support/child_process.h>
#include <support/x_screen.h>

namespace vemo::test {

// Generous: a sanitizer build on a loaded machine starts and draws much more slowly.
inline constexpr std::chrono::milliseconds kScreenPatience{60'000};

// Polls `done` every `step` until it holds or `limit` has passed; asks it once more at the end.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kScreenPatience,
             std::chrono::milliseconds step = std::chrono::milliseconds(20));

struct ShownWindow {
  HWND hwnd = nullptr;
  std::uint64_t window = 0;  // the X window showing it
};
// Polls `visible` (the program's window once it is visible, null before) until the server shows that
// window; nothing when the program ends first or `limit` passes.
ShownWindow WaitForWindow(XScreen& screen, ChildProcess& program, const std::function<HWND()>& visible,
                          std::chrono::milliseconds limit = kScreenPatience);

struct SettleOptions {
  std::chrono::milliseconds limit = kScreenPatience;
  // Between two captures that must agree.
  std::chrono::milliseconds pause{150};
  // Only this part must agree (where the rest of the screen never stops moving); the whole by default.
  std::optional<RECT> region = std::nullopt;
};

struct SettledShot {
  // The settled shot; when it never settled, the last capture (empty when there was none).
  Shot shot;
  // Whether the screen settled (and, for SettleUntil, showed what was looked for).
  bool settled = false;
};

// The whole screen once two captures in a row agree.
SettledShot Settle(XScreen& screen, const SettleOptions& options = {});
// Settles again and again until the settled shot satisfies `done`; the limit holds for the whole wait.
SettledShot SettleUntil(XScreen& screen, const std::function<bool(const Shot&)>& done,
                        const SettleOptions& options = {});
// Waits until the screen shows something other than `before` (a slow machine may not have answered
// yet), then until it settles again.
SettledShot SettleAfterChange(XScreen& screen, const Shot& before, const SettleOptions& options = {});

}  // namespace vemo::test
