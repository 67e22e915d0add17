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

}  // namespace vemo::win::testing
