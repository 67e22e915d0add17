// Reading Config.ini text into slots: what each shape of entry loads.
#include "configfile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace vemo::core {
namespace {

// What one slot must hold after loading. An int in `value` is compared with the first bytes of the
// slot's value, a string with the slot's text and its length.
struct Loaded {
  std::u16string name;
  int type;
  std::variant<int, std::u16string> value;
};

// `expected` lists the slots in order from slot 0, and its size is also the count the parser must
// return, so an empty list means that nothing was loaded.
struct LoadCase {
  const char* what;
  std::string text;
  std::vector<Loaded> expected;
};

std::u16string NameOf(const PARAM_INFO& slot) { return slot.name; }

// Copies the bytes out, because the slot's storage is shared by texts and integers and must not be
// read through an int pointer.
int IntOf(const PARAM_INFO& slot) {
  int value;
  std::memcpy(&value, slot.value, sizeof value);
  return value;
}

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }
std::u16string Repeat16(char16_t c, std::size_t n) { return std::u16string(n, c); }

// Spells entries exactly as the formatter writes them, so the same text serves as input and as
// expected output: a count of 2 gives k0 with 0, then k1 with 1.
std::string ManyEntries(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "k" + std::to_string(i) + "=\t\tint," + std::to_string(i) + "\r\n";
  return text;
}

// A malformed entry ends the load: after the unclosed quote, the good line for `t` is not read. An
// unknown type word costs only its own line, yet its name still takes a slot. In the 20-character
// case, 18 digits push the last letter of `int` to position 21, so the word is not recognised. The
// zero-byte case passes its length, 11 + 1 + 11 = 23, because a plain literal would stop at the
// zero and never show the second entry to the parser.
const LoadCase kCases[] = {
    {"integer", "radio_ta=\t\tint,1\r\n", {{u"radio_ta", PARAM_INT, 1}}},
    {"six-letter string is 14 bytes", "bt_name=\t\tstring,\"Abcdef\"\r\n", {{u"bt_name", PARAM_STRING, u"Abcdef"}}},
    {"empty string", "s=\t\tstring,\"\"\r\n", {{u"s", PARAM_STRING, u""}}},
    {"quote inside a string", "s=\t\tstring,\"a\"b\"\r\n", {{u"s", PARAM_STRING, u"a\"b"}}},
    {"last line without CR LF is lost", "a=\t\tint,1\r\nb=\t\tint,2", {{u"a", PARAM_INT, 1}}},
    {"missing '='", "garbage\r\n", {}},
    {"missing ','", "a=\t\tint 5\r\n", {}},
    {"string without closing quote", "s=\t\tstring,\"abc\r\nt=\t\tint,3\r\n", {}},
    {"string without opening quote", "s=\t\tstring,abc\r\n", {}},
    {"unknown type word keeps the old value and skips its line",
     "x=\t\tfloat,1.5\r\ny=\t\tint,2\r\n",
     {{u"x", PARAM_INT, 0}, {u"y", PARAM_INT, 2}}},
    {"unknown type word on the last line", "x=\t\tfloat,1.5", {}},
    {"type word is read for 20 characters only",
     "a=\t\t012345678901234567int,5\r\nb=\t\tint,6\r\n",
     {{u"a", PARAM_INT, 0}, {u"b", PARAM_INT, 6}}},
    {"over-long name is cut to 31", Repeat('n', 40) + "=\t\tint,3\r\n", {{Repeat16(u'n', 31), PARAM_INT, 3}}},
    {"over-long value is cut to 126",
     "s=\t\tstring,\"" + Repeat('v', 200) + "\"\r\n",
     {{u"s", PARAM_STRING, Repeat16(u'v', 126)}}},
    {"integer forms",
     "a=\t\tint,  -12abc\r\nb=\t\tint,\r\nc=\t\tint,+7\r\nd=\t\tint,x9\r\n",
     {{u"a", PARAM_INT, -12}, {u"b", PARAM_INT, 0}, {u"c", PARAM_INT, 7}, {u"d", PARAM_INT, 0}}},
    {"integers beyond 32 bits stop at the limits",
     "a=\t\tint,99999999999\r\nb=\t\tint,-99999999999\r\n",
     {{u"a", PARAM_INT, INT_MAX}, {u"b", PARAM_INT, INT_MIN}}},
    {"entry without a name takes no slot", "=\t\tint,1\r\nb=\t\tint,2\r\n", {{u"b", PARAM_INT, 2}}},
    {"the text ends at a zero byte", std::string("a=\t\tint,1\r\n\0b=\t\tint,2\r\n", 23), {{u"a", PARAM_INT, 1}}},
    {"name in the ANSI code page", "\xe8\x93\x9d=\t\tint,4\r\n", {{u"\u84dd", PARAM_INT, 4}}},
    {"malformed ANSI bytes", "s=\t\tstring,\"\xff\"\r\n", {{u"s", PARAM_STRING, u"\ufffd"}}},
};

// gtest finds this by argument lookup and shows the description when a case fails, instead of the
// raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

class LoadCaseTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadCaseTest, LoadsWhatTheEntriesSay) {
  const LoadCase& c = GetParam();
  // Must start zeroed: the unknown-type cases expect the old value 0, and the last check expects
  // an empty name behind the loaded slots.
  PARAM_INFO table[PARAM_SLOT_COUNT]{};
  EXPECT_EQ(ParseConfigText(c.text, ParamTable(table)), static_cast<int>(c.expected.size()));
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    SCOPED_TRACE(i);
    const Loaded& want = c.expected[i];
    EXPECT_EQ(NameOf(table[i]), want.name);
    EXPECT_EQ(table[i].type, want.type);
    if (const int* number = std::get_if<int>(&want.value)) {
      // A slot with an unknown type word never received a value, so its length may still be 0 from
      // the cleared table.
      if (want.type == PARAM_INT && table[i].length != 0) {
        EXPECT_EQ(table[i].length, 4);
      }
      EXPECT_EQ(IntOf(table[i]), *number);
    } else {
      const auto& text = std::get<std::u16string>(want.value);
      EXPECT_EQ(SlotText(table[i]), text);
      // Lengths are in bytes, two per character with the terminator: 2 for an empty text, 14 for
      // six letters.
      EXPECT_EQ(table[i].length, static_cast<int>((text.size() + 1) * 2));
    }
  }
  EXPECT_EQ(table[c.expected.size()].name[0], u'\0') << "nothing beyond";
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadCaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                           // Test names allow no spaces or quotes, so the index is used here and
                           // the description is left to PrintTo.
                           return "Case" + std::to_string(info.index);
                         });

TEST(ConfigText, AtMostSixtyFourEntriesAreLoaded) {
  PARAM_INFO table[PARAM_SLOT_COUNT]{};
  EXPECT_EQ(ParseConfigText(ManyEntries(70), ParamTable(table)), PARAM_SLOT_COUNT);
  EXPECT_EQ(NameOf(table[63]), u"k63");
  EXPECT_EQ(IntOf(table[63]), 63);
  // With all 64 slots taken there is no free slot to stop at, so formatting has to end at the
  // table's size. Entries k64 to k69 are gone.
  EXPECT_EQ(FormatConfigText(table), ManyEntries(64));
}

TEST(ConfigText, LoadingReplacesSlotsByPosition) {
  PARAM_INFO table[PARAM_SLOT_COUNT]{};
  ParseConfigText("a=\t\tint,1\r\nb=\t\tstring,\"x\"\r\nc=\t\tint,3\r\n", ParamTable(table));
  // The second text has one entry, so only slot 0 is touched; `b` and `c` stay because loading
  // does not clear the table first.
  EXPECT_EQ(ParseConfigText("z=\t\tfloat,0\r\n", ParamTable(table)), 1);
  EXPECT_EQ(NameOf(table[0]), u"z");
  EXPECT_EQ(IntOf(table[0]), 1) << "kept the old value under the new name";
  EXPECT_EQ(NameOf(table[1]), u"b");
  EXPECT_EQ(FormatConfigText(table), "z=\t\tint,1\r\nb=\t\tstring,\"x\"\r\nc=\t\tint,3\r\n");
}

TEST(ConfigText, FormattingStopsAtTheFirstFreeSlotAndCutsLongTexts) {
  PARAM_INFO table[PARAM_SLOT_COUNT]{};
  ParseConfigText("a=\t\tint,1\r\n", ParamTable(table));
  const std::u16string chinese(100, u'\u84dd');  // three bytes each in UTF-8
  // Four bytes are one 16-bit character and its terminator. Slot 1 stays free, so this entry in
  // slot 2 must not appear in the output.
  std::memcpy(table[2].name, u"c", 4);
  StoreSlotText(table[2], u"lost");
  table[2].type = PARAM_STRING;
  std::memcpy(table[0].name, u"s", 4);
  // 100 characters would need 300 bytes. 42 of them take 126 and a 43rd would end at 129, past the
  // 127 available, so the cut falls between characters.
  StoreSlotText(table[0], chinese);
  table[0].type = PARAM_STRING;
  const std::string text = FormatConfigText(table);
  // 127 bytes hold 42 whole characters.
  std::string expected = "s=\t\tstring,\"";
  for (int i = 0; i < 42; ++i) expected += "\xe8\x93\x9d";
  EXPECT_EQ(text, expected + "\"\r\n");
}

}  // namespace
}  // namespace vemo::core
