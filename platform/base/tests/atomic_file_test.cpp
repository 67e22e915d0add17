/*
 * Checks that a save replaces a file as a whole: readers see the old content or the new, and the
 * temporary used on the way disappears. The tests save through virtual or host paths and then
 * inspect the host folder directly. Child processes play the writers that end early, because a
 * temporary's fate depends on whether the process named in it still runs.
 */
#include <base/atomic_file.h>
#include <base/error.h>

#include <support/scoped_session.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_file.h"

namespace {

namespace fs = std::filesystem;

using vemo::test::ReadHost;

using AtomicSaveTest = vemo::test::SessionTest;

TEST_F(AtomicSaveTest, ReplacesTheFileAndLeavesNoTemporaryBehind) {
  session_.WriteFile("Vemo/Config.ini", "old");
  // The mode is set before the save so that the check below proves the replacement takes over the
  // old file's permissions.
  fs::permissions(session_.HostPath("Vemo/Config.ini"), fs::perms(0640));
  ASSERT_TRUE(vemo::SaveVirtualFileAtomically(L"\\vemo\\config.ini", "new content"));
  EXPECT_EQ(ReadHost(session_.HostPath("Vemo/Config.ini")), "new content");
  EXPECT_EQ(fs::status(session_.HostPath("Vemo/Config.ini")).permissions(), fs::perms(0640));
  // One directory entry means that the differently cased path hit the existing file and that no
  // temporary stayed.
  EXPECT_EQ(std::distance(fs::directory_iterator(session_.HostPath("Vemo")), fs::directory_iterator()), 1);
}

TEST_F(AtomicSaveTest, FailsCleanlyWhenTheFolderIsMissingOrThePathIsRefused) {
  EXPECT_FALSE(vemo::SaveFileAtomically(session_.HostPath("No/Such/File"), std::string_view("x")));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(vemo::SaveVirtualFileAtomically(L"\\..\\escape", "x"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_FALSE(std::filesystem::exists(session_.Base() / "escape"));
}

// A saving process killed at any moment leaves the old or the new file, never a cut one.
TEST_F(AtomicSaveTest, KillingTheSaverNeverLeavesACutFile) {
  const fs::path target = session_.HostPath("AppStatus.dat");
  constexpr std::size_t kSize = 256 * 1024;
  ASSERT_TRUE(vemo::SaveFileAtomically(target, std::string(kSize, 'A')));
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        // Each save uses a single repeated letter and a length of 256 KiB plus 0 to 6000 bytes in
        // steps of 1000. A cut file would show in the length, and a blend of two saves in the
        // letters.
        const std::string content(kSize + static_cast<std::size_t>(i % 7) * 1000, static_cast<char>('B' + i % 20));
        vemo::SaveFileAtomically(target, content);
      }
    }
    // The delay grows from 2000 to 18500 microseconds over the rounds, so the kill lands at
    // different points of a save.
    usleep(static_cast<useconds_t>(2000 + round * 1500));
    kill(child, SIGKILL);
    // Waiting makes sure the child has ended before the file is read, so nothing can still replace
    // it.
    waitpid(child, nullptr, 0);
    const std::string content = ReadHost(target);
    ASSERT_GE(content.size(), kSize);
    EXPECT_EQ((content.size() - kSize) % 1000, 0u);
    EXPECT_EQ(content.find_first_not_of(content.front()), std::string::npos) << "mixed content in round " << round;
  }
  // What the killed savers left behind goes with the next save.
  ASSERT_TRUE(vemo::SaveFileAtomically(target, std::string("done")));
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

// A temporary is removed only once its writer has ended, and only the saved file's own.
TEST_F(AtomicSaveTest, ASaveRemovesTheTemporariesOfEndedWritersOfTheSameFileOnly) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  // Once reaped, the child's process id no longer belongs to it, which makes it usable as the id
  // of an ended writer.
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  // The name carries the target file and the writer's process id, the two facts by which a save
  // decides what it may remove.
  const auto temp = [](const char* file, pid_t writer) {
    return "." + std::string(file) + ".vemo-tmp-" + std::to_string(writer) + "-Ab12Cd";
  };
  const struct {
    std::string name;
    bool kept;
  } files[] = {
      {temp("Config.ini", ended), false},
      {temp("Config.ini", getpid()), true},  // a save of this process under way
      {temp("Other.ini", ended), true},
      {".Config.ini.vemo-tmp-Ab12Cd", true},  // no writer named: it cannot be told apart from one in use
      {"Config.ini.vemo-tmp-" + std::to_string(ended) + "-Ab12Cd", true},
  };
  for (const auto& f : files) session_.WriteFile("Vemo/" + f.name, "x");
  ASSERT_TRUE(vemo::SaveVirtualFileAtomically(L"\\Vemo\\Config.ini", "saved"));
  EXPECT_EQ(ReadHost(session_.HostPath("Vemo/Config.ini")), "saved");
  for (const auto& f : files) EXPECT_EQ(fs::exists(session_.HostPath("Vemo/" + f.name)), f.kept) << f.name;
}

}  // namespace
