// File types, disks and sizes.
#include <file/file_system.h>
#include <gtest/gtest.h>
#include <support/scoped_session.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "page_filter.h"

namespace {

using vemo::test::SessionTest;

TEST(FileTypes, ByExtension) {
  struct Case {
    const wchar_t* path;
    int type;
  };
  const Case cases[] = {
      {L"\\USB Disk\\SONG.mp3", FILETYPE_AUDIO},
      {L"\\USB Disk\\MY.MP3 FILES\\SONG.MP3", FILETYPE_AUDIO},
      {L"SONG.MP3.TXT", FILETYPE_TEXT},
      {L"clip.Mpeg2", FILETYPE_VIDEO},
      {L"a.jpeg", FILETYPE_PICTURE},
      {L"list.lst", FILETYPE_PLAYLIST},
      {L"run.exe", FILETYPE_PROGRAM},
      {L"noextension", FILETYPE_UNKNOWN},
      {L".MP3", FILETYPE_AUDIO},
      {L"", FILETYPE_UNKNOWN},
      {L"a.rm", FILETYPE_VIDEO},
      {L"a.rmvb", FILETYPE_VIDEO},
  };
  for (const Case& c : cases) EXPECT_EQ(CFileSystem::GetFileType(c.path, 0, 11), c.type) << c.path;
}

TEST(FileTypes, ExtensionIsComparedAsGiven) {
  EXPECT_EQ(CFileSystem::IsFileType(L"song.mp3", L".MP3"), 1);
  EXPECT_EQ(CFileSystem::IsFileType(L"SONG.MP3", L".mp3"), 0);
  EXPECT_EQ(CFileSystem::IsFileType(nullptr, L".MP3"), 0);
  EXPECT_EQ(CFileSystem::IsFileType(L"a.mp3", static_cast<const wchar_t*>(nullptr)), 0);
  for (int type : {-1, FILETYPE_FOLDER, FILETYPE_UNKNOWN, 12}) EXPECT_EQ(CFileSystem::IsFileType(L"x", type), 0);
  EXPECT_EQ(CFileSystem::IsFileType(L"x.WAV", FILETYPE_AUDIO), 1);
}

TEST(FileTypes, RangeOfGetFileType) {
  struct Case {
    const wchar_t* path;
    int first, last, type;
  };
  const Case cases[] = {
      {L"A.EXE", 3, 11, FILETYPE_PROGRAM}, {L"A.MP3", 3, 11, FILETYPE_UNKNOWN}, {L"A.MP3", -5, 0, FILETYPE_AUDIO},
      {L"A.EXE", 0, -1, FILETYPE_PROGRAM}, {L"A.EXE", 0, 99, FILETYPE_PROGRAM}, {L"A.EXE", 0, 9, FILETYPE_UNKNOWN},
      {nullptr, 0, 11, FILETYPE_UNKNOWN},
  };
  for (const Case& c : cases) EXPECT_EQ(CFileSystem::GetFileType(c.path, c.first, c.last), c.type);
}

TEST(FileTypes, PageListingFilter) {
  using namespace vemo::file;
  struct Case {
    int page;
    const wchar_t* name;
    int type;
  };
  const Case cases[] = {
      {kPageAudio, L"a.mp3", FILETYPE_AUDIO},
      {kPageAudio, L"a.lst", FILETYPE_PLAYLIST},
      {kPageAudio, L"a.avi", -1},
      {kPageVideo, L"a.avi", FILETYPE_VIDEO},
      {kPageVideo, L"a.mp3", -1},
      {kPagePhoto, L"a.png", 2},
      {kPageOther, L"a.pdf", FILETYPE_PDF},
      {kPageOther, L"a.exe", FILETYPE_PROGRAM},
      {kPageOther, L"a.mp3", -1},
      {kPageOther, L"a.lst", -1},
      {kPageOther, L"a.xyz", -1},
      {kPagePrograms, L"a.exe", 10},
      {kPagePrograms, L"a.txt", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPageFileType(c.page, c.name), c.type) << c.page << " " << c.name;
}

class Disks : public SessionTest {
 protected:
  void MakeDisk(const char* name) { std::filesystem::create_directories(session_.HostPath(name)); }
};

TEST_F(Disks, TableAndCounts) {
  wchar_t path[MAX_PATH];
  const std::pair<int, const wchar_t*> table[] = {
      {1, L"\\USB Disk"},
      {31, L"\\USB Disk"},
      {2, L"\\USB Disk2"},
      {10, L"\\USB Disk10"},
      {21, L"\\Storage Card"},
      {32, L"\\Storage Card"},
      {22, L"\\Storage Card2"},
      {11, L""},
      {23, L""},
      {0, L""},
  };
  for (const auto& [disk, root] : table) {
    CFileSystem::GetDiskPath(path, disk);
    EXPECT_STREQ(path, root) << disk;
  }
  EXPECT_EQ(CFileSystem::GetUSBDiskCount(), 0);
  MakeDisk("USB Disk");
  MakeDisk("usb disk3");  // names are matched without regard to case
  MakeDisk("Storage Card2");
  EXPECT_EQ(CFileSystem::GetUSBDiskCount(), 2);
  EXPECT_EQ(CFileSystem::GetSDCardCount(), 1);
  EXPECT_EQ(CFileSystem::IsUSBDiskReady(), 1);
  EXPECT_EQ(CFileSystem::IsSDCardReady(), 0);
  EXPECT_EQ(CFileSystem::FindDisk(3), 1);
  EXPECT_EQ(CFileSystem::FindDisk(31), 1);
  EXPECT_EQ(CFileSystem::FindDisk(2), 0);
}

TEST_F(Disks, NextDisk) {
  EXPECT_EQ(CFileSystem::GetNextUSBDisk(5), 5);
  EXPECT_EQ(CFileSystem::GetNextUSBDisk(31), 1);
  EXPECT_EQ(CFileSystem::GetNextSDCard(32), 21);
  MakeDisk("USB Disk");
  MakeDisk("USB Disk3");
  const std::pair<int, int> usb[] = {{1, 3}, {3, 1}, {0, 1}, {31, 1}, {2, 3}, {10, 1}};
  for (const auto& [current, next] : usb) EXPECT_EQ(CFileSystem::GetNextUSBDisk(current), next) << current;
  MakeDisk("Storage Card2");
  EXPECT_EQ(CFileSystem::GetNextSDCard(32), 22);
  EXPECT_EQ(CFileSystem::GetNextSDCard(22), 22);
}

TEST_F(Disks, SizesRoundEachFileDown) {
  const auto write = [&](const char* name, std::size_t bytes) { session_.WriteFile(name, std::string(bytes, 'x')); };
  write("data/a.bin", 1536);
  write("data/b.bin", 1536);
  write("data/c.bin", 900);
  write("data/sub/d.bin", 4096);
  write("data/.hidden", 8192);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data\\a.bin", 0), 1u);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data\\sub", 1), 4u);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data", 1), 6u);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\missing", 0), 0u);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\missing", 1), 0u);
  // A link back to the folder is not followed: the size stays finite and the same.
  std::filesystem::create_directory_symlink(session_.HostPath("data"), session_.HostPath("data/sub/loop"));
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data", 1), 6u);
  EXPECT_EQ(CFileSystem::FindFile(L"\\data\\*.bin"), 1);
  EXPECT_EQ(CFileSystem::FindFile(L"\\data\\*.mp3"), 0);
}

// Sizes come from the listing, but a file is still counted only as far as it could be read.
TEST_F(Disks, SizesCountReadableFilesAndLinksToFiles) {
  const auto write = [&](const char* name, std::size_t bytes) { session_.WriteFile(name, std::string(bytes, 'x')); };
  write("data/a.bin", 2048);
  write("data/locked.bin", 8192);
  write("other/target.bin", 3072);
  std::filesystem::create_symlink(session_.HostPath("other/target.bin"), session_.HostPath("data/link.bin"));
  std::filesystem::create_symlink(session_.HostPath("other/gone.bin"), session_.HostPath("data/dangling.bin"));
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data", 1), 2u + 8u + 3u);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data\\link.bin", 0), 3u);
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  std::filesystem::permissions(session_.HostPath("data/locked.bin"), std::filesystem::perms::none);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data", 1), 2u + 3u);
  EXPECT_EQ(CFileSystem::GetFileSize(L"\\data\\locked.bin", 0), 0u);
}

TEST_F(Disks, DeepFoldersStopAtTheDepthLimit) {
  std::string deep = "deep";
  for (int level = 0; level < 40; ++level) {
    session_.WriteFile(deep + "/f.bin", std::string(1024, 'x'));
    deep += "/d";
  }
  // 32 levels are counted and the rest skipped; nothing hangs or overflows.
  const DWORD size = CFileSystem::GetFileSize(L"\\deep", 1);
  EXPECT_GE(size, 20u);
  EXPECT_LT(size, 40u);
}

}  // namespace
