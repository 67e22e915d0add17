// Window calls from a test program whose cases each have a session of their own. The window layer
// binds a process to the first session it is used in, and Core's messages to programs travel
// through it: a call made in a forked child of its own reaches the session of the case. A child
// inherits its parent's binding, so the test process itself makes no window call at all.
// Header-only: the test programs that use it link the window layer themselves.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <type_traits>

namespace vemo::test {

// Runs `steps` in a forked child and tells whether it returned true there.
inline bool InFreshProcess(const std::function<bool()>& steps) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) ::_exit(steps() ? 0 : 1);
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `steps` in a forked child and hands back the plain value (a handle, a number, a rectangle)
// it returned there; a value-initialised one when the child handed none back.
template <typename Steps>
auto ValueFromFreshProcess(const Steps& steps) -> std::invoke_result_t<const Steps&> {
  using Value = std::invoke_result_t<const Steps&>;
  static_assert(std::is_trivially_copyable_v<Value>, "the value crosses a pipe as bytes");
  int ends[2];
  if (::pipe(ends) != 0) return Value{};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return Value{};
  }
  if (pid == 0) {
    ::close(ends[0]);
    const Value value = steps();
    const bool written = ::write(ends[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
    ::_exit(written ? 0 : 1);
  }
  ::close(ends[1]);
  Value value{};
  const bool read = ::read(ends[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
  ::close(ends[0]);
  int status = 0;
  const bool ended = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return read && ended ? value : Value{};
}

}  // namespace vemo::test
