/*
 * Checks the text side of the skin library on small literals: string tables, printf formats,
 * colour words and colour arithmetic. Good and damaged input are mixed, and the expectations show
 * what is kept, replaced or dropped. The tests share no state, so one can change without the
 * others.
 */
#include <gtest/gtest.h>

#include <skins/string_table.h>
#include "colour_words.h"

using namespace vemo::skins;

TEST(StringTable, ReadsIdTabTextLines) {
  const auto table = StringTable::Parse(
      "\xEF\xBB\xBF# a comment\r\n"
      "\n"
      "1\tEnglish\r\n"
      "25\t星期日\n"
      "26\tTwo\\nlines, a \\\\ and a \\t tab\n"
      "27\tkept \\q as it is\n"
      "x\tnot a number\n"
      "28 no tab\n"
      "-3\tnegative\n"
      "29\t\n"
      "1\tlater wins\n"
      "30\tbad \xFF byte\n"
      "31\tlast line without break");
  EXPECT_STREQ(table.Find(1), L"later wins");
  EXPECT_STREQ(table.Find(25), L"星期日");
  EXPECT_STREQ(table.Find(26), L"Two\nlines, a \\ and a \t tab");
  EXPECT_STREQ(table.Find(27), L"kept \\q as it is");
  // A tab with nothing after it still makes an entry, with empty text. A line without a tab makes
  // none, so 28 gives null below.
  EXPECT_STREQ(table.Find(29), L"");
  EXPECT_STREQ(table.Find(30), L"bad \uFFFD byte");
  EXPECT_STREQ(table.Find(31), L"last line without break");
  EXPECT_EQ(table.Find(28), nullptr);
  EXPECT_EQ(table.Find(-3), nullptr);
  // Ids 1, 25, 26, 27, 29, 30 and 31 remain. The second line for 1 replaces the first and adds
  // nothing to the count.
  EXPECT_EQ(table.size(), 7u);
}

TEST(StringTable, MissingFileIsNotATable) { EXPECT_FALSE(StringTable::Load("/nonexistent/skins/0.txt").has_value()); }

TEST(PrintfConversions, ListsConversionsOrRefusesUnsafeFormats) {
  struct Case {
    const wchar_t* format;
    // No value means the format is refused; an empty string means it is accepted and takes no
    // arguments.
    std::optional<std::string> conversions;
  };
  // Flags, width and precision are dropped but length modifiers stay: %-5s gives s, while %ld,
  // %lls and %hhd run together as ldllshhd.
  const Case cases[] = {
      {L"plain", ""},
      {L"100%% sure", ""},
      {L"Talking %02d:%02d", "dd"},
      {L"%s：已接收%d条", "sd"},
      {L"%-5s|%+.3f|%#x|% i", "sfxi"},
      {L"%ld and %lls and %hhd", "ldllshhd"},
      {L"%*d", std::nullopt},   // width taken from the arguments
      {L"%1$s", std::nullopt},  // positional
      {L"%n", std::nullopt},    // writes through a pointer
      {L"%p", std::nullopt},
      {L"%q", std::nullopt},
      {L"cut %", std::nullopt},
      {L"cut %0", std::nullopt},
      {L"%lllld", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintfConversions(c.format), c.conversions) << c.format;
}

TEST(ColourWords, ReadsIndexedWordsIntoTheRecord) {
  const SKIN_INFO info = ParseColourWords(
      "# words\n"
      "0=0x00FFEBDC\r\n"
      "70=0x00F4EAE4\n"
      "82=16777215\n"
      "8=0x1000000\n"    // wider than a colour: ignored
      "96=0x00000001\n"  // beyond the record: ignored
      "-1=0x00000001\n"
      "oops\n"
      "33=\n");
  EXPECT_EQ(info.crMainButton, 0x00FFEBDCu);
  EXPECT_EQ(info.crSetupListBk, 0x00F4EAE4u);
  EXPECT_EQ(info.Word(70), 0x00F4EAE4u);
  EXPECT_EQ(info.crPhoneKeyLetter, 0x00FFFFFFu);
  // Index 8 was given 0x1000000, one more than 24 bits can hold, so it keeps the white of an unset
  // word.
  EXPECT_EQ(info.crInfoText, 0x00FFFFFFu);
  EXPECT_EQ(info.crTunerText, 0x00FFFFFFu);
  EXPECT_EQ(info.Word(5), 0x00FFFFFFu);
  // Reading outside the record gives white as well.
  EXPECT_EQ(info.Word(96), 0x00FFFFFFu);
  EXPECT_EQ(info.Word(-1), 0x00FFFFFFu);
}

TEST(ColourWords, NamedWordsSitAtTheirIndex) {
  SKIN_INFO info = WhiteSkinInfo();
  const std::pair<int, COLORREF SKIN_INFO::*> named[] = {
      {0, &SKIN_INFO::crMainButton},   {1, &SKIN_INFO::crMainButtonFocus}, {2, &SKIN_INFO::crClock},
      {3, &SKIN_INFO::crDate},         {4, &SKIN_INFO::crMenuButton},      {7, &SKIN_INFO::crMenuText},
      {8, &SKIN_INFO::crInfoText},     {16, &SKIN_INFO::crMediaCaption},   {17, &SKIN_INFO::crListPanel1},
      {18, &SKIN_INFO::crListPanel2},  {19, &SKIN_INFO::crTrackPanel1},    {20, &SKIN_INFO::crTrackPanel2},
      {21, &SKIN_INFO::crTrackPanel3}, {22, &SKIN_INFO::crPopupText},      {33, &SKIN_INFO::crTunerText},
      {34, &SKIN_INFO::crTunerText2},  {37, &SKIN_INFO::crTunerButton},    {48, &SKIN_INFO::crGameStatus},
      {49, &SKIN_INFO::crGameButton},  {50, &SKIN_INFO::crGameText},       {64, &SKIN_INFO::crTab},
      {65, &SKIN_INFO::crTabSelected}, {66, &SKIN_INFO::crSetupButton},    {67, &SKIN_INFO::crSetupLabel},
      {68, &SKIN_INFO::crSetupList},   {69, &SKIN_INFO::crSetupVersion},   {70, &SKIN_INFO::crSetupListBk},
      {80, &SKIN_INFO::crPhoneTitle},  {81, &SKIN_INFO::crPhoneKeyDigit},  {82, &SKIN_INFO::crPhoneKeyLetter},
  };
  for (const auto& [index, member] : named) {
    // With index + 1 even index 0 writes a non-zero value, and none of the values equals the white
    // the record starts with, so a member at another index fails the check.
    info.SetWord(index, static_cast<COLORREF>(index + 1));
    EXPECT_EQ(info.*member, static_cast<COLORREF>(index + 1)) << index;
  }
}

TEST(ColourArithmetic, ScalesChannelsAndPicksReadableText) {
  struct Case {
    COLORREF colour;
    float factor;
    COLORREF scaled;
  };
  // Each channel is scaled by itself and held to 0 to 255: 0x78, 0x40 and 0x20 are 120, 64 and 32;
  // times 0.6 they are 72, 38.4 and 19.2, stored as 0x48, 0x26 and 0x13.
  const Case cases[] = {
      {0x00784020, 0.5f, 0x003C2010}, {0x00784020, 0.6f, 0x00482613}, {0x00784020, 1.5f, 0x00B46030},
      {0x00C8FF64, 1.2f, 0x00F0FF78},  // green clamps at 255
      {0x00FFFFFF, 1.5f, 0x00FFFFFF}, {0x00123456, 0.0f, 0x00000000}, {0x00123456, -1.0f, 0x00000000},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleColour(c.colour, c.factor), c.scaled) << std::hex << c.colour;
  // A COLORREF keeps red in its low byte, so 0x00784020 is a dark blue that gets white text.
  EXPECT_EQ(ReadableTextColour(0x00784020), 0x00FFFFFFu);
  EXPECT_EQ(ReadableTextColour(0x009A3C3C), 0x00FFFFFFu);
  EXPECT_EQ(ReadableTextColour(0x00F4EAE4), 0x00000000u);
  EXPECT_EQ(ReadableTextColour(0x0000FFFF), 0x00000000u);  // yellow
}
