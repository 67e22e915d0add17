/*
 * Tests events that are found by name: shared between processes of one session, kept apart between
 * sessions, and stored under encoded names in a private folder. The tests across processes create
 * the event first and then fork; the child opens it by name, sets it and reports through its exit
 * status. The child leaves with _exit, so it neither goes on with the test run nor destroys the
 * fixture it inherited.
 */
#include <ipc/session.h>
#include <ipc/sync.h>

#include <support/scoped_session.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using NamedEventTest = vemo::test::SessionTest;

// Blocks until the child has ended. One killed by a signal gives -1, so a crash cannot pass for
// the success code 0.
int ChildExitStatus(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(NamedEventTest, SetInAChildProcessIsTakenInTheParent) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_START_EVENT");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens the event by name instead of using the inherited handle, so the lookup
    // itself is tested. ERROR_ALREADY_EXISTS tells that it reached the parent's event and did not
    // make a new one.
    HANDLE theirs = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_START_EVENT");
    const bool opened = theirs != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    _exit(opened && SetEvent(theirs) && CloseHandle(theirs) ? 0 : 1);
  }
  ASSERT_EQ(ChildExitStatus(child), 0);
  // The child is gone, but the event stays set while the parent holds it.
  EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);  // auto-reset: taken once
  CloseHandle(event);
}

TEST_F(NamedEventTest, WaitsTogetherWithOtherHandlesAcrossProcesses) {
  // Has no name, so the wait below mixes a plain event with named ones.
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE start = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_START_EVENT");
  HANDLE end = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_END_EVENT");
  HANDLE navi = CreateEventW(nullptr, FALSE, FALSE, L"NAVI_SOUND_START_EVENT");
  const HANDLE handles[] = {stop, start, end, navi};

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HANDLE theirs = CreateEventW(nullptr, FALSE, FALSE, L"NAVI_SOUND_START_EVENT");
    usleep(50'000);  // let the parent block first
    _exit(theirs && SetEvent(theirs) ? 0 : 1);
  }
  // The child sets only the last of the four handles, hence index 3. That wait also takes the
  // auto-reset event, so the repeated wait below times out.
  EXPECT_EQ(WaitForMultipleObjects(4, handles, FALSE, 10'000), WAIT_OBJECT_0 + 3);
  EXPECT_EQ(ChildExitStatus(child), 0);
  EXPECT_EQ(WaitForMultipleObjects(4, handles, FALSE, 0), WAIT_TIMEOUT);
  for (HANDLE h : handles) CloseHandle(h);
}

TEST_F(NamedEventTest, TheCreatorFixesResetModeAndInitialState) {
  // Manual-reset and set from the start; the second call asks for the opposite of both and gets
  // neither.
  HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, L"Shared Manual");
  ASSERT_NE(manual, nullptr);
  // A second opener asking for auto-reset gets the creator's manual-reset event.
  HANDLE again = CreateEventW(nullptr, FALSE, FALSE, L"Shared Manual");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Two waits in a row succeed only on a manual-reset event: the first would have taken an
  // auto-reset one.
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
  // A reset through one handle shows through the other, as both stand for one event.
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_TIMEOUT);
  CloseHandle(manual);
  CloseHandle(again);
}

TEST_F(NamedEventTest, SessionsDoNotShareEvents) {
  // Starts set, so any sharing with the other session would show up in the wait there.
  HANDLE mine = CreateEventW(nullptr, FALSE, TRUE, L"SOUND_END_EVENT");
  {
    vemo::test::ScopedSession other;
    HANDLE theirs = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_END_EVENT");
    ASSERT_NE(theirs, nullptr);
    // ERROR_SUCCESS means a new event was made, although the same name is already in use in the
    // outer session.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(theirs, 0), WAIT_TIMEOUT);
    CloseHandle(theirs);
  }
  EXPECT_EQ(WaitForSingleObject(mine, 0), WAIT_OBJECT_0);
  CloseHandle(mine);
}

TEST_F(NamedEventTest, NamesThatLookLikePathsStayInsideTheRuntimeFolder) {
  // Used unchanged as a path, this name would climb two folders above the runtime folder and reach
  // "escape" there, which is the place checked below.
  HANDLE odd = CreateEventW(nullptr, FALSE, FALSE, L"../../escape/..");
  ASSERT_NE(odd, nullptr);
  const fs::path folder = vemo::RuntimeDir();
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().parent_path(), folder);
  }
  EXPECT_FALSE(fs::exists(folder.parent_path().parent_path() / "escape"));
  CloseHandle(odd);
}

TEST_F(NamedEventTest, RuntimeFolderIsPrivate) {
  const fs::path folder = vemo::RuntimeDir();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.filename(), session_.Session());
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A character is replaced by % and its hexadecimal code: "/" is 2F, a space is 20. Two dots are
  // encoded too, as they would otherwise name the parent folder.
  EXPECT_EQ(vemo::EncodeObjectName("a/b c"), "a%2Fb%20c");
  EXPECT_EQ(vemo::EncodeObjectName(".."), "%2E%2E");
  EXPECT_EQ(vemo::EncodeObjectName(""), "%");
}

}  // namespace
