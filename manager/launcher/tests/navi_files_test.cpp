#include "manager/launcher/navi_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemo::manager {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// sys.txt as the navigation program writes it: UTF-16LE behind its mark.
std::vector<std::uint8_t> SysTxt(std::u16string_view text) {
  std::vector<std::uint8_t> out{0xFF, 0xFE};
  for (char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return out;
}

TEST(NavigatorIniTest, PathIsCutAndTrimmed) {
  const std::string longPath = "\\Storage Card\\" + std::string(300, 'a');
  struct Row {
    std::string bytes;
    std::wstring path;
  } const rows[] = {
      {"  \\Storage Card\\Navi\\Navi.exe\r\n", L"\\Storage Card\\Navi\\Navi.exe"},
      {"\t\\Navi\\n.exe", L"\\Navi\\n.exe"},
      {std::string("\\Navi\\n.exe\0garbage after the terminator", 42), L"\\Navi\\n.exe"},
      {"", L""},
      {"   \r\n", L""},
      {std::string("\0\\Navi\\n.exe", 12), L""},
      {longPath, std::wstring(longPath.begin(), longPath.begin() + kNavigatorIniMaxBytes)},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ParseNavigatorIni(Bytes(row.bytes)), row.path) << row.bytes.substr(0, 40);
  }
}

TEST(SysTxtTest, DiskNumberIsPatchedInPlace) {
  struct Row {
    std::u16string before;
    int disk;
    std::optional<std::u16string> after;  // nullopt: the file is left alone
  } const rows[] = {
      // The field counts from the "=": the new number is padded with blanks to that length.
      {u"map=x\r\nsdcard_dsk_num=2\r\nend\r\n", 1, u"map=x\r\nsdcard_dsk_num=1 \r\nend\r\n"},
      {u"sdcard_dsk_num=12\r\n", 3, u"sdcard_dsk_num=3  \r\n"},
      // Already right, compared as numbers.
      {u"sdcard_dsk_num=1\r\n", 1, std::nullopt},
      {u"sdcard_dsk_num= 01\r\n", 1, std::nullopt},
      // A longer number takes the room it needs.
      {u"sdcard_dsk_num=9\r\nnext=1\r\n", 10, u"sdcard_dsk_num=10\r\nnext=1\r\n"},
      // A value that is no number is replaced.
      {u"sdcard_dsk_num=x\r\n", 4, u"sdcard_dsk_num=4 \r\n"},
      {u"sdcard_dsk_num=\r\n", 4, u"sdcard_dsk_num=4\r\n"},
      // Without the key, the "=" or the line end nothing is changed.
      {u"other=2\r\n", 1, std::nullopt},
      {u"sdcard_dsk_num 2\r\n", 1, std::nullopt},
      {u"sdcard_dsk_num=2", 1, std::nullopt},
  };
  for (const auto& row : rows) {
    const auto patched = PatchSysTxt(SysTxt(row.before), row.disk);
    if (!row.after) {
      EXPECT_FALSE(patched) << std::string(row.before.begin(), row.before.end());
    } else {
      ASSERT_TRUE(patched) << std::string(row.before.begin(), row.before.end());
      EXPECT_EQ(*patched, SysTxt(*row.after));
    }
  }
}

TEST(SysTxtTest, ShortOrOddFilesAreSafe) {
  EXPECT_FALSE(PatchSysTxt(std::vector<std::uint8_t>{}, 1));
  EXPECT_FALSE(PatchSysTxt(std::vector<std::uint8_t>{0xFF, 0xFE}, 1));
  auto odd = SysTxt(u"sdcard_dsk_num=2\r\n");
  odd.push_back(0x41);
  const auto patched = PatchSysTxt(odd, 1);
  ASSERT_TRUE(patched);
  auto expected = SysTxt(u"sdcard_dsk_num=1 \r\n");
  expected.push_back(0x41);
  EXPECT_EQ(*patched, expected);
}

TEST(SysTxtTest, PathBesideTheProgram) {
  EXPECT_EQ(SysTxtPathOf(L"\\Storage Card\\Navi\\Navi.exe"), L"\\Storage Card\\Navi\\sys.txt");
  EXPECT_EQ(SysTxtPathOf(L"/opt/navi/navi"), L"/opt/navi/sys.txt");
  EXPECT_EQ(SysTxtPathOf(L"Navi.exe"), L"");
}

}  // namespace
}  // namespace vemo::manager
