// Window tests run in a forked child inside a private session: the window core binds a process to
// the session it first used, so every test gets a fresh process. Header-only: the test programs
// that use it link the window layer themselves.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>
#include <support/scoped_session.h>

namespace vemo::test {

class WindowSessionTest : public ::testing::Test {
 protected:
  // Runs body in a child process on the headless display and expects it to pass.
  static void InChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::setenv("VEMO_DISPLAY", "headless", 1);
      body();
      std::fflush(nullptr);
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test's process reported failures (see above)";
  }

  ScopedSession session_;
};

}  // namespace vemo::test
