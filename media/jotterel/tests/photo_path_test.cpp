/*
 * Checks the way from a hand-over file to a filled picture list, from the inside out. The plain
 * tests feed bytes to ParsePhotoPath and paths to PictureFolder; the fixture's tests write real
 * files into a session and run LoadPhotoPath on them. Its result is the handed-over picture's
 * index in the sorted list, or -1 when there is no path to show.
 */
#include "jotterel/photo_path.h"

#include <base/archive.h>
#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jotterel/picture_list.h"

namespace vemo::jotterel {
namespace {

namespace fs = std::filesystem;

// The size is passed along so that a zero byte in the archive form does not end the copy.
std::string Encoded(const std::wstring& path) {
  ArchiveWriter writer;
  writer.WriteString(path);
  const auto& bytes = writer.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<std::wstring> Paths(const CPictureList& list) {
  std::vector<std::wstring> paths;
  for (int i = 0; i < list.GetCount(); ++i) paths.push_back(list.GetAt(i)->path);
  return paths;
}

TEST(PhotoPath, FirstArchiveStringOrNothing) {
  const std::string one = Encoded(L"\\USB Disk\\Pics\\a.jpg");
  // The span does not copy. The temporaries below live until the end of their full expression,
  // which covers the parsing.
  const auto view = [](const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); };
  EXPECT_EQ(ParsePhotoPath(view(one)), L"\\USB Disk\\Pics\\a.jpg");
  EXPECT_EQ(ParsePhotoPath(view(one + Encoded(L"more"))), L"\\USB Disk\\Pics\\a.jpg");
  // One byte short leaves the string incomplete, and the result is empty rather than a shortened
  // path.
  EXPECT_EQ(ParsePhotoPath(view(one.substr(0, one.size() - 1))), L"");
  EXPECT_EQ(ParsePhotoPath(view(std::string())), L"");
}

TEST(PhotoPath, FolderIsTheTextBeforeTheLastBackslash) {
  EXPECT_EQ(PictureFolder(L"\\USB Disk\\Pics\\a.jpg"), L"\\USB Disk\\Pics");
  // Without a backslash the whole text comes back; with the backslash at position 0 nothing stands
  // before it.
  EXPECT_EQ(PictureFolder(L"a.jpg"), L"a.jpg");
  EXPECT_EQ(PictureFolder(L"\\a.jpg"), L"");
}

class LoadPhotoPathTest : public test::SessionTest {
 protected:
  // The content is just "x", so these tests show that listing goes by name and does not decode.
  void Picture(const std::string& relative) { session_.WriteFile(relative, "x"); }
  void HandOver(const std::wstring& path) { session_.WriteFile("NAND FLASH/Profile/Photo.path", Encoded(path)); }
  fs::path HandOverFile() const { return session_.HostPath("NAND FLASH/Profile/Photo.path"); }
  CPictureList list_;
};

TEST_F(LoadPhotoPathTest, ListsTheFoldersPicturesOnlyAndDeletesTheFile) {
  for (const char* name : {"Pics/b.jpg", "Pics/A.jpg", "Pics/a.jpg", "Pics/c.PNG", "Pics/notes.txt", "Pics/.hidden.jpg",
                           "Pics/Sub/deep.jpg", "Other/o.jpg"}) {
    Picture(name);
  }
  HandOver(L"\\Pics\\b.jpg");
  // Four of the eight files stay: the text file, the hidden one, the sub-folder's and the other
  // folder's drop out. In the order A, a, b, c the handed-over b.jpg has index 2.
  EXPECT_EQ(LoadPhotoPath(list_), 2);
  EXPECT_EQ(Paths(list_),
            (std::vector<std::wstring>{L"\\Pics\\A.jpg", L"\\Pics\\a.jpg", L"\\Pics\\b.jpg", L"\\Pics\\c.PNG"}));
  EXPECT_FALSE(fs::exists(HandOverFile()));
}

TEST_F(LoadPhotoPathTest, ASecondFolderAddsToTheFirst) {
  Picture("One/x.jpg");
  Picture("Two/y.gif");
  Picture("Two/z.bmp");
  HandOver(L"\\One\\x.jpg");
  EXPECT_EQ(LoadPhotoPath(list_), 0);
  // The first load consumed the file, so it is written anew while list_ keeps \One\x.jpg.
  HandOver(L"\\Two\\z.bmp");
  EXPECT_EQ(LoadPhotoPath(list_), 2);
  EXPECT_EQ(Paths(list_), (std::vector<std::wstring>{L"\\One\\x.jpg", L"\\Two\\y.gif", L"\\Two\\z.bmp"}));
}

TEST_F(LoadPhotoPathTest, NoFileOrNoPathGivesNothing) {
  EXPECT_EQ(LoadPhotoPath(list_), -1);
  session_.WriteFile("NAND FLASH/Profile/Photo.path", "");
  EXPECT_EQ(LoadPhotoPath(list_), -1);
  // An empty file is removed as well, though it gave no path.
  EXPECT_FALSE(fs::exists(HandOverFile()));
  HandOver(L"");
  EXPECT_EQ(LoadPhotoPath(list_), -1);
  EXPECT_EQ(list_.GetCount(), 0);
}

TEST_F(LoadPhotoPathTest, APictureOutsideAnyReadableFolderIsStillListed) {
  // The folder is gone (a removed disk): the picture itself is listed, to be drawn black.
  HandOver(L"\\USB Disk\\Gone\\p.jpg");
  EXPECT_EQ(LoadPhotoPath(list_), 0);
  EXPECT_EQ(Paths(list_), (std::vector<std::wstring>{L"\\USB Disk\\Gone\\p.jpg"}));
}

}  // namespace
}  // namespace vemo::jotterel
