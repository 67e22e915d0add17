/*
 * Checks how virtual paths, written with backslashes and matched without regard to case, map to
 * host paths below the session root and back. The fixture lays out a few mixed-case folders, and
 * the tests then reach them through other spellings. Resolving and opening must agree on the file
 * they pick, and a path that could climb out of the root must be refused by both. One test changes
 * the environment variables that choose the root and puts them back afterwards.
 */
#include <base/error.h>
#include <base/strings.h>
#include <base/vpath.h>

#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class VirtualPathTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
    fs::create_directories(session_.HostPath("Vemo/Skins/1"));
    fs::create_directories(session_.HostPath("NAND FLASH/Profile"));
    session_.WriteFile("Vemo/Config.ini", "x");
  }
};

TEST_F(VirtualPathTest, MatchesExistingComponentsWithoutRegardToCase) {
  const fs::path root = session_.Root();
  const struct {
    const wchar_t* virtualPath;
    fs::path expected;
  } cases[] = {
      {L"\\", root},
      {L"\\Vemo\\Config.ini", root / "Vemo/Config.ini"},
      {L"\\VEMO\\config.INI", root / "Vemo/Config.ini"},
      {L"\\Nand Flash\\profile", root / "NAND FLASH/Profile"},
      {L"\\vemo\\skins\\1\\", root / "Vemo/Skins/1"},
      {L"Vemo\\Config.ini", root / "Vemo/Config.ini"},
      // Missing components keep their spelling so that they can be created.
      {L"\\vemo\\New File.txt", root / "Vemo/New File.txt"},
      {L"\\USB Disk2\\Music\\a.mp3", root / "USB Disk2/Music/a.mp3"},
  };
  for (const auto& c : cases) {
    const auto resolved = vemo::ResolveVirtualPath(c.virtualPath);
    ASSERT_TRUE(resolved.has_value()) << vemo::WideToUtf8(c.virtualPath);
    EXPECT_EQ(*resolved, c.expected);
  }
}

TEST_F(VirtualPathTest, RefusesPathsThatCouldLeaveTheRoot) {
  // Refused are dot components, empty components, slashes and embedded NULs. The last path is
  // built with its length of 9 because a plain literal would end at the NUL and look valid.
  const std::wstring refused[] = {
      L"\\..",
      L"\\Vemo\\..\\..\\etc\\passwd",
      L"\\Vemo\\.\\Config.ini",
      L"\\Vemo\\\\Config.ini",
      L"\\\\",
      L"\\Vemo\\a/b",
      L"\\Vemo\\../x",
      L"/etc/passwd\\x",
      std::wstring(L"\\Vemo\\a\0b", 9),
  };
  for (const auto& path : refused) {
    // Clearing the error first proves that the code seen below was set by this very call and not
    // by the previous round.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(vemo::ResolveVirtualPath(path).has_value()) << vemo::WideToUtf8(path);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
    EXPECT_FALSE(vemo::IsValidVirtualPath(path));
  }
}

TEST_F(VirtualPathTest, TwoSpellingsOfOneNameResolveToTheSameStableEntry) {
  fs::create_directories(session_.HostPath("Music"));
  // Both folders can exist side by side only on a host file system that distinguishes case.
  fs::create_directories(session_.HostPath("MUSIC"));
  // The exact spelling wins; otherwise the first in byte order.
  EXPECT_EQ(*vemo::ResolveVirtualPath(L"\\Music"), session_.HostPath("Music"));
  // MUSIC wins because its second byte, U (0x55), sorts before u (0x75) in Music. The order in
  // which the host lists the folder must not matter.
  EXPECT_EQ(*vemo::ResolveVirtualPath(L"\\music"), session_.HostPath("MUSIC"));
}

// What an open through either spelling reaches: the file's first byte tells which file it was.
TEST_F(VirtualPathTest, OpenTakesTheSpellingFirstAndMatchesCaseOnlyWhenItIsMissing) {
  session_.WriteFile("Music/a.mp3", "1");
  session_.WriteFile("Music/A.MP3", "2");
  session_.WriteFile("Music/only.mp3", "3");
  const std::string host = session_.HostPath("Music/only.mp3").string();
  // A refused path ends in EINVAL and a missing file or folder in ENOENT. The case with the host
  // path shows that the open also takes paths that are not virtual.
  const struct {
    std::wstring path;
    char first;  // 0: the open fails
    int error;
  } cases[] = {
      {L"\\Music\\a.mp3", '1', 0},         {L"\\Music\\A.MP3", '2', 0},
      {L"\\MUSIC\\ONLY.mp3", '3', 0},      {L"\\music\\a.MP3", '2', 0},  // as resolving picks: the first in byte order
      {vemo::Utf8ToWide(host), '3', 0},    {L"\\Music\\missing.mp3", 0, ENOENT},
      {L"\\Missing\\only.mp3", 0, ENOENT}, {L"\\Music\\..\\..\\x", 0, EINVAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vemo::WideToUtf8(c.path));
    const int fd = vemo::OpenAnyPath(c.path, O_RDONLY | O_CLOEXEC);
    if (c.first == 0) {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(errno, c.error);
      continue;
    }
    ASSERT_GE(fd, 0);
    char first = 0;
    EXPECT_EQ(::read(fd, &first, 1), 1);
    ::close(fd);
    EXPECT_EQ(first, c.first);
    // The spelling reached by an open is the file resolving names.
    const auto resolved = vemo::ResolveAnyPath(c.path);
    ASSERT_TRUE(resolved.has_value());
    std::ifstream stream(*resolved);
    EXPECT_EQ(stream.get(), c.first);
  }
}

TEST_F(VirtualPathTest, HostPathsMapBackUnderTheRootOnly) {
  EXPECT_EQ(vemo::HostToVirtualPath(session_.HostPath("Vemo/Config.ini")), L"\\Vemo\\Config.ini");
  EXPECT_EQ(vemo::HostToVirtualPath(session_.Root()), L"\\");
  EXPECT_FALSE(vemo::HostToVirtualPath("/etc/passwd").has_value());
  // This path begins with the root's text but leads out of it, so comparing prefixes alone would
  // not be enough.
  EXPECT_FALSE(vemo::HostToVirtualPath(session_.Root() / "../elsewhere").has_value());
}

TEST(VirtualRoot, DefaultsToTheUsersDataFolder) {
  vemo::test::ScopedSession session;
  const char* old = std::getenv("XDG_DATA_HOME");
  // The value is copied because the environment calls that follow may invalidate the pointer from
  // getenv. Afterwards the pointer only tells whether the variable was set.
  const std::string saved = old ? old : "";
  unsetenv("VEMO_ROOT");
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(vemo::VirtualRoot(), fs::path("/data/home/vemo"));
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  setenv("VEMO_ROOT", session.Root().c_str(), 1);
  // The answer must change with the variable between two calls, so the root cannot be remembered
  // from the first one.
  EXPECT_EQ(vemo::VirtualRoot(), session.Root());
}

}  // namespace
