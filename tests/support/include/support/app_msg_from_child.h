// Sends a command to a program of the test's session from a short-lived child process. The window
// layer binds a process to the session it first posts in, and every test has a session of its own,
// so a test program that runs several tests cannot post from its own process.
#pragma once

#include <core/vemocore.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace vemo::test {

// True when the child could post the code (the program is registered).
inline bool SendAppMsgFromChild(int app, unsigned long code) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) ::_exit(CVemoCore::SendAppMsg(app, 0, code) ? 0 : 1);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vemo::test
