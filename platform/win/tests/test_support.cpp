#include "test_support.h"

#include <sys/mman.h>

#include <cstdlib>
#include <filesystem>

#include <ipc/shared_section.h>

namespace vemo::win::testing {

void SessionTest::SetUp() {
  char pattern[] = "/tmp/vemo-wintest-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  runtime_dir_ = pattern;
  ::setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
  const std::string session = "t" + std::to_string(::getpid()) + "-" + runtime_dir_.substr(runtime_dir_.size() - 6);
  ::setenv("VEMO_SESSION", session.c_str(), 1);
}

void SessionTest::TearDown() {
  ::shm_unlink(ipc::SharedSection::ObjectName("winreg").c_str());
  std::error_code ignored;
  std::filesystem::remove_all(runtime_dir_, ignored);
}

pid_t Fork(const std::function<void()>& body) {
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

void Channel::Put(std::uint64_t value) {
  [[maybe_unused]] const ssize_t n = ::write(fds_[1], &value, sizeof(value));
}

std::uint64_t Channel::Get() {
  std::uint64_t value = 0;
  return ::read(fds_[0], &value, sizeof(value)) == sizeof(value) ? value : 0;
}

}  // namespace vemo::win::testing
