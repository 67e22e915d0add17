// Window calls from a test program whose cases each have a session of their own. The window layer
// binds a process to the first session it is used in, and Core's messages to programs travel
// through it: a call made in a forked child of its own reaches the session of the case.
// Header-only: the test programs that use it link the window layer themselves.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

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

}  // namespace vemo::test
