/*
 * Tests that a named lock held by one process keeps another out until it is released. The parent
 * takes the lock and forks a child that asks for the same name, then watches a pipe for the
 * child's report, first while holding the lock and again after letting go.
 */
#include <ipc/named_lock.h>

#include <support/scoped_session.h>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>

namespace {

using NamedLockTest = vemo::test::SessionTest;

TEST_F(NamedLockTest, ExcludesOtherProcessesUntilReleased) {
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  // Kept on the heap so that reset() can release it in the middle of the test.
  auto lock = std::make_unique<vemo::NamedLock>("Config.ini");
  ASSERT_TRUE(lock->Held());

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    vemo::NamedLock theirs("Config.ini");  // blocks until the parent lets go
    const char got = theirs.Held() ? 'y' : 'n';
    _exit(write(toParent[1], &got, 1) == 1 ? 0 : 1);
  }
  // With its own write end closed, the parent's read returns 0 if the child dies without
  // reporting; otherwise it would block for ever.
  close(toParent[1]);
  // While the parent holds the lock, the child cannot report.
  pollfd entry{toParent[0], POLLIN, 0};
  EXPECT_EQ(poll(&entry, 1, 200), 0);
  lock.reset();
  char got = 0;
  EXPECT_EQ(read(toParent[0], &got, 1), 1);
  EXPECT_EQ(got, 'y');
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(toParent[0]);
}

}  // namespace
