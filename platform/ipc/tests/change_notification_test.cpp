/*
 * Tests folder change notifications against real changes made on the host file system. A test arms
 * one handle through Watch, makes a change, and checks whether the handle becomes signalled.
 * Signals joins change, wait and re-arm into one step, so a run of checks can share a handle as
 * long as each leaves it armed for the next. The fixture owns the watched handle and closes it
 * when the test ends.
 */
#include <ipc/change_notification.h>
#include <ipc/sync.h>

#include <base/error.h>
#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Paths come in two forms: the notification calls take virtual ones such as L"\\Music", while
// changes are made on the host path that Host returns for the same folder.
class ChangeNotificationTest : public vemo::test::SessionTest {
 protected:
  fs::path Host(const char* relative) const { return session_.HostPath(relative); }

  // Opens a notification and keeps it for the test.
  HANDLE Watch(LPCWSTR path, BOOL subtree, DWORD filter) {
    // A failure is recorded but does not end the test, so callers still need their own ASSERT
    // before they wait on the returned handle.
    HANDLE handle = FindFirstChangeNotification(path, subtree, filter);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
    // INVALID_HANDLE_VALUE is not null, so the deleter would try to close it if it were stored. A
    // second call closes the handle of the first: a test can hold one watch at a time.
    if (handle != INVALID_HANDLE_VALUE) handle_.reset(handle);
    return handle;
  }

  // Whether the change signals the handle; re-arms it afterwards.
  bool Signals(HANDLE handle, const std::function<void()>& change) {
    // The change runs on this thread and is complete before the wait starts, so the 200 ms only
    // cover its delivery. A call that returns false has waited them out in full.
    change();
    const bool signalled = WaitForSingleObject(handle, 200) == WAIT_OBJECT_0;
    // Without this the handle would stay signalled, and the next call would return true with no
    // new change.
    EXPECT_TRUE(FindNextChangeNotification(handle));
    return signalled;
  }

 private:
  struct Closer {
    void operator()(HANDLE handle) const { FindCloseChangeNotification(handle); }
  };
  std::unique_ptr<void, Closer> handle_;
};

TEST_F(ChangeNotificationTest, RefusesMissingFoldersFilesAndEmptyFilters) {
  session_.WriteFile("plain.txt", "x");
  struct Case {
    LPCWSTR path;
    DWORD filter;
    DWORD error;
  };
  // The text file exists, so its case shows that a file is refused with the same code as a missing
  // folder, as is a path that climbs above the root. A filter of zero, a filter with only the top
  // bit set and a null path are bad parameters instead.
  const Case cases[] = {
      {L"\\Missing", FILE_NOTIFY_CHANGE_DIR_NAME, ERROR_PATH_NOT_FOUND},
      {L"\\plain.txt", FILE_NOTIFY_CHANGE_DIR_NAME, ERROR_PATH_NOT_FOUND},
      {L"\\..\\up", FILE_NOTIFY_CHANGE_DIR_NAME, ERROR_PATH_NOT_FOUND},
      {L"\\", 0, ERROR_INVALID_PARAMETER},
      {L"\\", 0x80000000u, ERROR_INVALID_PARAMETER},
      {nullptr, FILE_NOTIFY_CHANGE_DIR_NAME, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Clears the code, so that one left by the previous case cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(FindFirstChangeNotification(c.path, FALSE, c.filter), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : L"(null)");
  }
  EXPECT_FALSE(FindNextChangeNotification(nullptr));
}

TEST_F(ChangeNotificationTest, FolderNameFilterSeesFoldersAndFolderLinksOnly) {
  // Both folders are made before the watch begins, so their creation does not count as a change.
  fs::create_directories(session_.Base() / "mnt");
  fs::create_directories(Host("Existing"));
  HANDLE handle = Watch(L"\\", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);

  EXPECT_FALSE(Signals(handle, [&] { session_.WriteFile("song.mp3", "x"); }));
  EXPECT_FALSE(Signals(handle, [&] { session_.WriteFile("Existing/inner", "x"); }));
  EXPECT_FALSE(Signals(handle, [&] { fs::create_directory(Host("Existing/Sub")); }));  // not below the top
  EXPECT_TRUE(Signals(handle, [&] { fs::create_directory(Host("New")); }));
  EXPECT_TRUE(Signals(handle, [&] { fs::rename(Host("New"), Host("Renamed")); }));
  // A link to a folder counts as a folder, both when it appears and when it goes. Once it is
  // removed, its kind can no longer be looked up on disk.
  EXPECT_TRUE(Signals(handle, [&] { fs::create_directory_symlink(session_.Base() / "mnt", Host("USB Disk")); }));
  EXPECT_TRUE(Signals(handle, [&] { fs::remove(Host("USB Disk")); }));
  EXPECT_TRUE(Signals(handle, [&] { fs::remove(Host("Renamed")); }));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
}

TEST_F(ChangeNotificationTest, StaysSignalledUntilRearmedAndKeepsChangesMadeMeanwhile) {
  HANDLE handle = Watch(L"\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  session_.WriteFile("a", "1");
  ASSERT_EQ(WaitForSingleObject(handle, 1000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);  // a wait does not consume it

  session_.WriteFile("b", "2");                              // while still signalled
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);  // reads the change of "b"
  // The first re-arm gives up only the signal of "a". "b" was made before it, so the handle comes
  // back signalled at once; the second re-arm finds nothing more and the last wait times out.
  ASSERT_TRUE(FindNextChangeNotification(handle));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0) << "the change of b was lost";
  ASSERT_TRUE(FindNextChangeNotification(handle));
  EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
}

TEST_F(ChangeNotificationTest, SubtreeWatchFollowsNewFolders) {
  fs::create_directories(Host("Music/Old"));
  // The folder on the host is "Music": the watch path is matched without regard to case.
  HANDLE handle = Watch(L"\\music", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(Signals(handle, [&] { session_.WriteFile("Music/Old/a.mp3", "x"); }));
  // New folders do not match the file name filter, yet the watch has to take them in, or the next
  // write would go unseen. New and Deeper appear in quick succession, so both levels must be
  // covered, not just the first.
  EXPECT_FALSE(Signals(handle, [&] { fs::create_directories(Host("Music/New/Deeper")); }));
  EXPECT_TRUE(Signals(handle, [&] { session_.WriteFile("Music/New/Deeper/b.mp3", "x"); }));
}

TEST_F(ChangeNotificationTest, RemovingTheWatchedFolderSignals) {
  fs::create_directories(Host("Card"));
  HANDLE handle = Watch(L"\\Card", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // The empty folder goes without any file name changing, and that must still signal. Signals also
  // expects the re-arm to succeed although the folder no longer exists.
  EXPECT_TRUE(Signals(handle, [&] { fs::remove(Host("Card")); }));
}

TEST_F(ChangeNotificationTest, WakesAWaitOnSeveralHandlesFromAnotherThread) {
  HANDLE handle = Watch(L"\\", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // Never set. It takes index 0, so a result of WAIT_OBJECT_0 + 1 can only come from the
  // notification handle.
  vemo::UniqueHandle stop(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  const HANDLE handles[] = {stop.get(), handle};
  std::thread maker([&] {
    // Gives the main thread time to block, so that the change has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fs::create_directory(Host("Storage Card"));
  });
  const auto start = std::chrono::steady_clock::now();
  // A failed EXPECT lets the test go on to join(). An ASSERT would return early and destroy a
  // joinable thread, which ends the whole program.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 5000), WAIT_OBJECT_0 + 1);
  // The change comes after about 50 ms, so staying below 2 seconds shows that the wait did not run
  // towards its 5 second limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  maker.join();
}

}  // namespace
