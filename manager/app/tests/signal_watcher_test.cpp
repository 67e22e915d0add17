#include "manager/app/signal_watcher.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vemo::manager {
namespace {

// In a child, so that the blocked signals stay there: both signals reach the callback on the
// watcher's thread, and the process is not ended by them.
TEST(SignalWatcher, TakesInterruptAndTerminateAsRequests) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CSignalWatcher::BlockExitSignals();
    std::atomic<int> seen{0};
    std::atomic<bool> otherThread{false};
    const auto main = std::this_thread::get_id();
    {
      CSignalWatcher watcher([&] {
        otherThread = std::this_thread::get_id() != main;
        ++seen;
      });
      if (!watcher.Running()) ::_exit(10);
      ::kill(::getpid(), SIGTERM);
      for (int i = 0; i < 200 && seen < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ::kill(::getpid(), SIGINT);
      for (int i = 0; i < 200 && seen < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::_exit(seen == 2 && otherThread ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vemo::manager
