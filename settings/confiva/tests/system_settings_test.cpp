#include <confiva/system_settings.h>

#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace vemo::confiva;

TEST(SystemLists, EveryLanguageHasOneEntryUnderItsOwnName) {
  EXPECT_EQ(LanguagePosition(0), 0);
  EXPECT_EQ(LanguagePosition(19), 1);
  EXPECT_EQ(LanguagePosition(22), 15);
  EXPECT_EQ(LanguagePosition(1), 16);  // Chinese can be chosen, and left and chosen again
  EXPECT_EQ(LanguagePosition(23), -1);
  // Each language once; its name is text language + 1 but for French and Russian, which swap.
  for (int language = 0; language < 23; ++language) {
    const int at = LanguagePosition(language);
    ASSERT_GE(at, 0) << language;
    const int expected = language == 3 ? 5 : language == 4 ? 4 : language + 1;
    EXPECT_EQ(kLanguageEntries[at].textId, expected) << language;
  }
}

TEST(SystemLists, SerialLineFoldsEachWordOfTheIdentifier) {
  EXPECT_EQ(SerialLine({1, 2, 4, 8}), L"SN:0F00-0000\r\n");
  EXPECT_EQ(SerialLine({}), L"SN:0000-0000\r\n");
  EXPECT_EQ(SerialLine({0xFF, 0, 0, 0, 0x12, 0x34, 0, 0, 0xAA, 0xAA, 0x01, 0, 1, 2, 3, 4}), L"SN:FF26-0104\r\n");
}

TEST(PressCounter, EverySixthPressCounts) {
  PressCounter counter;
  std::string seen;
  for (int i = 1; i <= 12; ++i) seen += counter.Press() ? '1' : '0';
  EXPECT_EQ(seen, "000001000001");
}

TEST(NavigatorIni, ParsesPathsAndRefusesWhatIsNotOne) {
  const struct {
    std::string bytes;
    std::optional<std::wstring> path;
  } cases[] = {
      {std::string("\\SDMMC\\Nav\\Nav.exe\0", 19), L"\\SDMMC\\Nav\\Nav.exe"},
      {"  \t\\A\\b.exe \r\n", L"\\A\\b.exe"},
      {std::string("\\A.exe\0garbage after the end", 29), L"\\A.exe"},
      {"   \r\n", std::nullopt},
      {"", std::nullopt},
      {"\\" + std::string(258, 'x'), L"\\" + std::wstring(258, L'x')},  // 259 bytes
      {"\\" + std::string(259, 'x'), std::nullopt},                     // 260 bytes
      {"\\Bad\xFF\xFE.exe", L"\\Bad\uFFFD\uFFFD.exe"},                  // bad bytes are replaced, the path kept
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNavigatorIni(c.bytes), c.path) << c.bytes.size();
}

class NavigatorIniFile : public vemo::test::SessionTest {};

TEST_F(NavigatorIniFile, WritesAtomicallyWithItsZeroByteAndReadsBack) {
  std::filesystem::create_directories(session_.HostPath("Vemo"));
  EXPECT_FALSE(ReadNavigatorIni(L"\\Vemo\\Navigator.ini"));
  ASSERT_TRUE(WriteNavigatorIni(L"\\Vemo\\Navigator.ini", L"\\Storage Card\\\u5BFC\u822A\\Go.exe"));
  std::ifstream in(session_.HostPath("Vemo/Navigator.ini"), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes.back(), '\0');
  EXPECT_EQ(ReadNavigatorIni(L"\\Vemo\\Navigator.ini"), L"\\Storage Card\\\u5BFC\u822A\\Go.exe");

  // A path too long is cut to whole characters that leave the file, zero byte and all, readable.
  ASSERT_TRUE(WriteNavigatorIni(L"\\Vemo\\Navigator.ini", L"\\" + std::wstring(200, L'\u5BFC')));
  const auto back = ReadNavigatorIni(L"\\Vemo\\Navigator.ini");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 1u + 85u);  // 1 + 85 x 3 bytes = 256, one more would pass 258
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(session_.HostPath("Vemo")), {}), 1);
}

}  // namespace
