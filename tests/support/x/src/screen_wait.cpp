/*
 * Waits by polling with a deadline: for a condition, for a program's window, or for the screen to
 * come to rest. SettleBefore does the work for the settle functions, capturing the root window
 * until two successive reads agree. The caller reads `settled` to tell a screen at rest from the
 * last shot before time ran out.
 */
#include <support/screen_wait.h>

#include <thread>

namespace vemo::test {
namespace {

using Clock = std::chrono::steady_clock;

// Without a region the sizes must match too; with one, changes outside it, such as a blinking
// clock, don't count.
bool Agree(const Shot& a, const Shot& b, const std::optional<RECT>& region) {
  if (!region) return a == b;
  for (int y = region->top; y < region->bottom; ++y) {
    for (int x = region->left; x < region->right; ++x) {
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

SettledShot SettleBefore(XScreen& screen, Clock::time_point deadline, const SettleOptions& options) {
  std::optional<Shot> last;
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(options.pause);
    std::optional<Shot> now = screen.Capture(screen.Root());
    if (now && last && Agree(*now, *last, options.region)) return {std::move(*now), true};
    // A failed capture empties `last`, so two good reads in a row are needed again.
    last = std::move(now);
  }
  return {last.value_or(Shot{}), false};
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds step) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(step);
  }
  // One last try after the deadline: even a limit of 0 asks once.
  return done();
}

ShownWindow WaitForWindow(XScreen& screen, ChildProcess& program, const std::function<HWND()>& visible,
                          std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline && program.Running()) {
    if (const HWND hwnd = visible()) {
      // A handle may be there before its X window is found; then both are asked for again.
      if (const std::uint64_t window = screen.WindowOf(hwnd)) return {hwnd, window};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

SettledShot Settle(XScreen& screen, const SettleOptions& options) {
  return SettleBefore(screen, Clock::now() + options.limit, options);
}

SettledShot SettleUntil(XScreen& screen, const std::function<bool(const Shot&)>& done, const SettleOptions& options) {
  const auto deadline = Clock::now() + options.limit;
  SettledShot result = SettleBefore(screen, deadline, options);
  // A screen can rest in the wrong state, so a settled shot that fails `done` starts another round
  // under the same deadline.
  while (!(result.settled && done(result.shot)) && Clock::now() < deadline) {
    result = SettleBefore(screen, deadline, options);
  }
  result.settled = result.settled && done(result.shot);
  return result;
}

SettledShot SettleAfterChange(XScreen& screen, const Shot& before, const SettleOptions& options) {
  const auto deadline = Clock::now() + options.limit;
  while (Clock::now() < deadline) {
    const std::optional<Shot> now = screen.Capture(screen.Root());
    // Settle starts a fresh limit here: with 10 s, a change seen at 9 s leaves another 10 s to
    // settle.
    if (now && !(*now == before)) return Settle(screen, options);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {before, false};
}

}  // namespace vemo::test
