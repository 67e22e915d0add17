// The default string tables: every text id in English and Simplified Chinese, each with the
// printf conversions its callers pass.
#include <gtest/gtest.h>
#include <skins/string_table.h>

#include <filesystem>
#include <set>
#include <string>

#include "inventory.h"
#include "skingen_source.h"

namespace fs = std::filesystem;
using vemo::skins::PrintfConversions;
using vemo::skins::StringTable;

namespace {

struct Language {
  const char* file;
  const char* name;
};
const Language kLanguages[] = {{"0.txt", "English"}, {"1.txt", "Simplified Chinese"}};

}  // namespace

TEST(StringTables, EveryIdHasATextWithTheCallersConversions) {
  const auto ids = vemo::skingen::ReadTextIds(kSource / "text_ids.txt");
  // 341 named by the programs, 2 more of the File library (copy and delete failures), 7 more language
  // names, 72 zone labels, 2 more of Manager (what a failure box names instead of an empty path)
  ASSERT_EQ(ids.size(), 424u);
  for (const auto& language : kLanguages) {
    SCOPED_TRACE(language.name);
    const auto table = StringTable::Load((kSource / "strings" / language.file).string());
    ASSERT_TRUE(table.has_value());
    for (const auto& id : ids) {
      const wchar_t* text = table->Find(id.id);
      ASSERT_NE(text, nullptr) << "text " << id.id;
      EXPECT_NE(*text, L'\0') << "text " << id.id;
      EXPECT_EQ(PrintfConversions(text), id.fields) << "text " << id.id;
      // DrawText would underline the character after '&'.
      EXPECT_EQ(std::wstring_view(text).find(L'&'), std::wstring_view::npos) << "text " << id.id;
    }
  }
}

TEST(StringTables, HoldNoIdOutsideTheList) {
  std::set<int> known;
  for (const auto& id : vemo::skingen::ReadTextIds(kSource / "text_ids.txt")) known.insert(id.id);
  for (const auto& language : kLanguages) {
    const auto table = StringTable::Load((kSource / "strings" / language.file).string());
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), known.size()) << language.name;
  }
}

TEST(StringTables, ChineseIsTranslatedWhereEnglishWords) {
  // Language names and a few product words stay as they are; every other text differs.
  const std::set<int> same = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                              15, 16, 17, 18, 19, 20, 21, 22, 23, 48, 77, 78, 100};
  const auto english = StringTable::Load((kSource / "strings" / "0.txt").string());
  const auto chinese = StringTable::Load((kSource / "strings" / "1.txt").string());
  ASSERT_TRUE(english && chinese);
  for (const auto& id : vemo::skingen::ReadTextIds(kSource / "text_ids.txt")) {
    const std::wstring_view en = english->Find(id.id), zh = chinese->Find(id.id);
    if (same.count(id.id)) {
      EXPECT_EQ(en, zh) << id.id;
    } else {
      EXPECT_NE(en, zh) << id.id;
    }
  }
}

TEST(StringTables, TheGeneratedSkinCarriesTheTables) {
  for (const auto& language : kLanguages) {
    const fs::path copy = fs::path(SKINGEN_OUT_DIR) / "Strings" / language.file;
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(fs::file_size(copy), fs::file_size(kSource / "strings" / language.file));
  }
}

// Every other language gets a table of its own month and weekday names and nothing else, each name
// distinct within its kind, as the skin library reads it.
TEST(StringTables, EveryOtherLanguageHasItsMonthAndWeekdayNames) {
  for (int language = 2; language < 23; ++language) {
    SCOPED_TRACE(language);
    const auto table =
        StringTable::Load((fs::path(SKINGEN_OUT_DIR) / "Strings" / (std::to_string(language) + ".txt")).string());
    ASSERT_TRUE(table);
    std::set<std::wstring> weekdays, months;
    for (int id = 25; id <= 43; ++id) {
      const wchar_t* text = table->Find(id);
      ASSERT_NE(text, nullptr) << id;
      EXPECT_NE(std::wstring(text), L"") << id;
      (id < 32 ? weekdays : months).insert(text);
    }
    EXPECT_EQ(weekdays.size(), 7u);
    EXPECT_EQ(months.size(), 12u);
    EXPECT_EQ(table->Find(24), nullptr);
    EXPECT_EQ(table->Find(44), nullptr);
  }
}
