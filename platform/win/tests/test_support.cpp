/*
 * Runs test bodies in forked processes and turns their gtest failures into an exit status the
 * parent checks, with pipes to pass 64-bit numbers between processes.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>

namespace vemo::win::testing {

pid_t Fork(const std::function<void()>& body) {
  // Output still buffered would be duplicated by the fork and printed twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  return pid;
}

int Join(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal has no exit status; -1 makes InChild fail on a crash too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void InChild(const std::function<void()>& body) {
  const pid_t pid = Fork(body);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Join(pid), 0) << "the test's process reported failures (see above)";
}

Channel::Channel() {
  if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
}

Channel::~Channel() {
  ::close(fds_[0]);
  ::close(fds_[1]);
}

void Channel::Put(std::uint64_t value) { [[maybe_unused]] const ssize_t n = ::write(fds_[1], &value, sizeof(value)); }

std::uint64_t Channel::Get() {
  std::uint64_t value = 0;
  return ::read(fds_[0], &value, sizeof(value)) == sizeof(value) ? value : 0;
}

}  // namespace vemo::win::testing
