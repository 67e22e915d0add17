/*
 * Runs the Win32-style file calls against a session folder on the host and checks results,
 * last-error codes and what really lands on disk. Paths are given in virtual form, often in
 * another letter case than the host name, so name matching is tested along with each call.
 * Last-error values are read right after the call they belong to, since a later call may overwrite
 * them. Host files are prepared and inspected through the session and the standard library, so
 * that the layer under test does not vouch for itself.
 */
#include <base/error.h>
#include <base/file.h>
#include <base/strings.h>

#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_file.h"

namespace {

namespace fs = std::filesystem;

using vemo::test::ReadHost;

// Collects the names in the order the search yields them. A search that cannot start gives an
// empty list and leaves its error for the caller. A finished one must end with
// ERROR_NO_MORE_FILES, which is checked before FindClose can disturb the last error.
std::vector<std::wstring> FindAll(const wchar_t* pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern, &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.emplace_back(data.cFileName);
  } while (FindNextFileW(search, &data));
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(search));
  return names;
}

using FileTest = vemo::test::SessionTest;

TEST_F(FileTest, CreateWriteReadSeekAndSize) {
  ASSERT_TRUE(CreateDirectoryW(L"\\Vemo", nullptr));
  HANDLE file = CreateFileW(L"\\vemo\\Data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &written, nullptr));
  EXPECT_EQ(written, 11u);
  EXPECT_EQ(GetFileSize(file, nullptr), 11u);
  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  char buffer[32] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));  // end of file is success
  EXPECT_EQ(read, 0u);
  // SetEndOfFile cuts at the current position, so the seek to 5 is what shortens "hello world" to
  // "hello".
  EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file, nullptr), 5u);
  EXPECT_TRUE(CloseHandle(file));
  // A closed handle must be recognised as invalid and not be closed a second time.
  EXPECT_FALSE(CloseHandle(file));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(ReadHost(session_.HostPath("Vemo/Data.bin")), "hello");

  // DATA.BIN matches the existing Data.bin, so CREATE_NEW has to refuse it even though the host
  // spelling differs.
  EXPECT_EQ(CreateFileW(L"\\Vemo\\DATA.BIN", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  file = CreateFileW(L"\\Vemo\\DATA.BIN", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  // OPEN_ALWAYS succeeds here and still sets an error code, which tells the caller that the file
  // was there before. It has to be read before CloseHandle.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(file);
}

TEST_F(FileTest, FailuresReportTheWin32Error) {
  // A missing last component gives "file not found", while a missing folder gives "path not
  // found", even when the file was to be created. Names that break the path rules are refused with
  // an error of their own.
  const struct {
    const wchar_t* path;
    DWORD disposition;
    DWORD error;
  } cases[] = {
      {L"\\Missing.txt", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
      {L"\\No Folder\\Missing.txt", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {L"\\No Folder\\New.txt", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {L"\\..\\escape.txt", CREATE_ALWAYS, ERROR_INVALID_NAME},
      {L"\\a/b.txt", CREATE_ALWAYS, ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CreateFileW(c.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr),
              INVALID_HANDLE_VALUE)
        << vemo::WideToUtf8(c.path);
    EXPECT_EQ(GetLastError(), c.error) << vemo::WideToUtf8(c.path);
  }
  EXPECT_EQ(GetFileAttributesW(L"\\Missing.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(DeleteFileW(L"\\Missing.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  DWORD read = 0;
  char byte;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FileTest, AttributesDirectoriesMoveAndDelete) {
  session_.WriteFile("Photo/a.jpg", "jpeg");
  EXPECT_EQ(GetFileAttributesW(L"\\photo"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesW(L"\\PHOTO\\A.JPG"), FILE_ATTRIBUTE_NORMAL);
  EXPECT_FALSE(CreateDirectoryW(L"\\Photo", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

  ASSERT_TRUE(SetFileAttributesW(L"\\Photo\\a.jpg", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(L"\\Photo\\a.jpg"), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(SetFileAttributesW(L"\\Photo\\a.jpg", FILE_ATTRIBUTE_NORMAL));

  session_.WriteFile("Photo/b.jpg", "other");
  // B.jpg differs from the existing b.jpg only in case and therefore counts as taken.
  EXPECT_FALSE(MoveFileW(L"\\Photo\\a.jpg", L"\\Photo\\B.jpg"));  // the target exists
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(MoveFileW(L"\\Photo\\a.jpg", L"\\Photo\\c.jpg"));
  EXPECT_EQ(ReadHost(session_.HostPath("Photo/c.jpg")), "jpeg");

  // The folder still holds b.jpg and c.jpg, so it can go only after both are deleted. Deleting it
  // as a file is refused as well.
  EXPECT_FALSE(RemoveDirectoryW(L"\\Photo"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(DeleteFileW(L"\\Photo"));
  EXPECT_TRUE(DeleteFileW(L"\\Photo\\b.jpg"));
  EXPECT_TRUE(DeleteFileW(L"\\Photo\\c.jpg"));
  EXPECT_TRUE(RemoveDirectoryW(L"\\Photo"));
}

// The sort moves keys, not records: each name must keep its own size and attributes, names equal
// but for case come in plain order, and letters beyond ASCII fold as well.
TEST_F(FileTest, FindKeepsEachRecordWithItsNameInOrder) {
  // Each file gets a different size, which serves as its tag: if sorting separated a name from its
  // record, the size listed beside it would be wrong.
  const std::pair<const char*, std::size_t> files[] = {{"b", 1},    {"B", 2}, {"\xC3\x84rger", 3},
                                                       {"zeta", 4}, {"a", 5}, {"\xC3\xA4rger2", 6}};
  for (const auto& [name, bytes] : files) session_.WriteFile(std::string("Mix/") + name, std::string(bytes, 'x'));
  fs::create_directories(session_.HostPath("Mix/M"));
  std::vector<std::pair<std::wstring, DWORD>> listed;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(L"\\Mix\\*.*", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    const bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Folders are listed with the made-up size 100, which no file here has, so a lost directory
    // attribute shows up too.
    listed.emplace_back(data.cFileName, folder ? 100 : data.nFileSizeLow);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  // B comes before b because the names fold alike and 0x42 is below 0x62. The umlaut names follow
  // zeta because the folded letter, 0xE4, lies above z, 0x7A.
  const std::vector<std::pair<std::wstring, DWORD>> expected = {
      {L"a", 5}, {L"B", 2}, {L"b", 1}, {L"M", 100}, {L"zeta", 4}, {L"\u00C4rger", 3}, {L"\u00E4rger2", 6}};
  EXPECT_EQ(listed, expected);
}

TEST_F(FileTest, FindListsMatchesSortedWithoutRegardToCase) {
  // Two of these names must not appear in any listing: the one containing a backslash, which is
  // the separator in virtual paths, and the one shaped like a temporary of an atomic save.
  for (const char* name :
       {"b.MP3", "A.mp3", "c.wav", "Zed.mp3", "noext", "a.mp3x", "back\\slash.mp3", ".x.mp3.vemo-tmp-Ab12Cd"}) {
    session_.WriteFile(std::string("Music/") + name, "x");
  }
  fs::create_directories(session_.HostPath("Music/Sub.mp3"));
  EXPECT_EQ(FindAll(L"\\music\\*.mp3"), (std::vector<std::wstring>{L"A.mp3", L"b.MP3", L"Sub.mp3", L"Zed.mp3"}));
  // The pattern also finds noext, which has no dot, and the folder Sub.mp3.
  EXPECT_EQ(FindAll(L"\\Music\\*.*"),
            (std::vector<std::wstring>{L"A.mp3", L"a.mp3x", L"b.MP3", L"c.wav", L"noext", L"Sub.mp3", L"Zed.mp3"}));
  // A question mark stands for exactly one character, so Sub.mp3 and Zed.mp3 drop out.
  EXPECT_EQ(FindAll(L"\\Music\\?.mp3"), (std::vector<std::wstring>{L"A.mp3", L"b.MP3"}));
  EXPECT_EQ(FindAll(L"\\Music\\noext"), (std::vector<std::wstring>{L"noext"}));

  WIN32_FIND_DATAW data;
  // An existing folder without a match and a missing folder are both failures, but with different
  // errors.
  EXPECT_EQ(FindFirstFileW(L"\\Music\\*.ogg", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFileW(L"\\Nothing\\*.*", &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

  HANDLE search = FindFirstFileW(L"\\Music\\Sub.mp3", &data);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(search);
}

TEST(WildcardMatch, StarQuestionMarkAndTheDotStarRule) {
  EXPECT_TRUE(vemo::WildcardMatch(L"*", L""));
  EXPECT_TRUE(vemo::WildcardMatch(L"*.*", L"README"));
  EXPECT_TRUE(vemo::WildcardMatch(L"List*", L"list01.lst"));
  // The stars take up "XX" and "YY". Without a final c, as in the next case, there is nothing left
  // to satisfy the last letter of the pattern.
  EXPECT_TRUE(vemo::WildcardMatch(L"a*b*c", L"aXXbYYc"));
  EXPECT_FALSE(vemo::WildcardMatch(L"a*b*c", L"aXXbYY"));
  EXPECT_FALSE(vemo::WildcardMatch(L"?", L""));
  EXPECT_TRUE(vemo::WildcardMatch(L"\u00C4*", L"\u00E4rger"));
}

TEST_F(FileTest, CopyReplacesWholeAndReportsCancel) {
  session_.WriteFile("src.bin", std::string(600 * 1024, 'n'));
  session_.WriteFile("dst.bin", "old content");
  // TRUE asks the copy to fail when the target exists, and dst.bin does.
  EXPECT_FALSE(CopyFileW(L"\\src.bin", L"\\dst.bin", TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);

  // The copy hands its data pointer back as the last argument, which is how the static callback
  // reaches this object. It cancels once 256 KiB are done, well inside the 600 KiB source, so the
  // copy is stopped midway.
  struct Progress {
    int calls = 0;
    static DWORD OnChunk(LARGE_INTEGER, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE,
                         LPVOID self) {
      auto* progress = static_cast<Progress*>(self);
      ++progress->calls;
      return done.QuadPart >= 256 * 1024 ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
    }
  } progress;
  EXPECT_FALSE(CopyFileExW(L"\\src.bin", L"\\dst.bin", &Progress::OnChunk, &progress, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
  // The exact number of calls depends on the chunk size, so only a minimum is required.
  EXPECT_GE(progress.calls, 1);
  // A cancelled copy must leave the target as it was, which rules out writing into it directly.
  EXPECT_EQ(ReadHost(session_.HostPath("dst.bin")), "old content");

  // The content arrives under the existing name dst.bin. Had DST.bin been created beside it, the
  // count of two entries below would fail as well.
  ASSERT_TRUE(CopyFileW(L"\\src.bin", L"\\DST.bin", FALSE));
  EXPECT_EQ(ReadHost(session_.HostPath("dst.bin")), std::string(600 * 1024, 'n'));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(session_.Root()), fs::directory_iterator()), 2);
}

TEST_F(FileTest, FreeSpaceOfTheVolume) {
  ULARGE_INTEGER available{}, total{}, free{};
  // The folder does not exist, yet the query must still answer for the volume it would be on.
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"\\Not Yet\\There", &available, &total, &free));
  EXPECT_GT(total.QuadPart, 0u);
  // The space open to the caller can be smaller than the free space, for example where the file
  // system keeps a reserve.
  EXPECT_LE(available.QuadPart, free.QuadPart);
  EXPECT_LE(free.QuadPart, total.QuadPart);
}

}  // namespace
