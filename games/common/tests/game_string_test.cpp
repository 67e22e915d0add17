// The games' own texts: Chinese only for language 1 and only where the table has it.
#include <games/game_dlg.h>
#include <skins/vemo_skins.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A text's id is its row index. Row 1 has no Chinese, so Chinese falls back to its English; row 2
// has no English, and English then gets an empty text, not the Chinese.
constexpr GAME_TEXT kTable[] = {
    {L"New", L"新游戏"},
    {L"English only", nullptr},
    {nullptr, L"只有中文"},
};

TEST(GameString, ChineseOnlyForLanguageOneAndOnlyWherePresent) {
  struct Case {
    // Ids -1 and 3 lie just outside the three rows and must give an empty text.
    int id;
    int language;
    std::wstring want;
  } const cases[] = {
      {0, VEMO_LANG_ENGLISH, L"New"},
      {0, VEMO_LANG_CHINESE, L"新游戏"},
      {0, VEMO_LANG_CHINESE_TRADITIONAL, L"New"},
      {0, VEMO_LANG_FRENCH, L"New"},
      {1, VEMO_LANG_CHINESE, L"English only"},
      {2, VEMO_LANG_CHINESE, L"只有中文"},
      {2, VEMO_LANG_ENGLISH, L""},
      {-1, VEMO_LANG_ENGLISH, L""},
      {-1, VEMO_LANG_CHINESE, L""},
      {3, VEMO_LANG_ENGLISH, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupGameString(kTable, c.id, c.language), c.want) << c.id << " in " << c.language;
  }
}

}  // namespace
