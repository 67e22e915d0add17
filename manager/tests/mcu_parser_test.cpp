/*
 * Checks the parser that turns one MCU line into a command code, and McuCodeToText, which goes the
 * other way. Key, frequency and state lines return a code. Data lines return 0 and act through the
 * fakes instead: a message to a program, a stored parameter or a window post. Answer lines call
 * the callback given to the parser. The parser keeps the version digit and the RDS blocks between
 * lines, so the order of lines within a test matters.
 */
#include "manager/mcu_parser.h"

#include <core/core_cmd.h>
#include "manager/mcu_keywords.h"
#include "mcu_fakes.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace vemo::mcu {
namespace {

using testing::FakeCore;
using testing::FakeParams;

// Parses a line held in a heap block of exactly its size, so that a read past its end is caught by the
// address sanitizer.
class ParserFixture : public ::testing::Test {
 protected:
  DWORD Parse(std::string_view line) {
    auto exact = std::make_unique<char[]>(line.size() + 1);
    std::copy(line.begin(), line.end(), exact.get());
    return parser.ParseMcuFrame(std::string_view(exact.get(), line.size()));
  }

  FakeCore core;
  FakeParams params;
  // Counts calls of the parser's answer callback.
  int answers = 0;
  // Declared last because it holds pointers to core and params and its callback changes answers;
  // those are built before it and destroyed after it.
  CMcuLineParser parser{&core, &params, [this] { ++answers; }};
};

TEST(McuKeywordTable, HoldsEveryCodeAndKeywordOnce) {
  const auto table = McuKeywordTable();
  // The row count is pinned, so adding or removing a keyword means changing this number too.
  ASSERT_EQ(table.size(), 239u);
  std::set<DWORD> codes;
  std::set<std::string_view> keywords;
  for (const McuKeyword& row : table) {
    EXPECT_TRUE(codes.insert(row.code).second) << row.code;
    EXPECT_TRUE(keywords.insert(row.keyword).second) << row.keyword;
    const std::string_view kw(row.keyword);
    EXPECT_GE(kw.size(), 1u);
    EXPECT_LE(kw.size(), 10u);
  }
}

TEST_F(ParserFixture, EveryKeywordParsesToItsCodeAndConvertsBack) {
  for (const McuKeyword& row : McuKeywordTable()) {
    EXPECT_EQ(Parse(std::string("$") + row.keyword), row.code) << row.keyword;
    EXPECT_EQ(CMcuKeywordMap::Instance().KeywordOf(row.code), std::string_view(row.keyword));
    // These two are understood when received but have no text to send, although KeywordOf still
    // finds their keywords.
    if (row.code == 240 || row.code == 241) {
      EXPECT_FALSE(McuCodeToText(row.code).has_value()) << row.code;
    } else {
      EXPECT_EQ(McuCodeToText(row.code), std::string(row.keyword)) << row.code;
    }
  }
  // A keyword line has no side effect: its meaning is carried by the returned code alone.
  EXPECT_TRUE(core.TakeLog().empty());
  EXPECT_TRUE(params.strings.empty());
}

TEST_F(ParserFixture, KeywordsAreMatchedExactly) {
  for (const char* line : {"$s", "$mode", "$MODE ", "$MOD", "$", "$UNKNOWN"}) {
    EXPECT_EQ(Parse(line), 0u) << line;
  }
  // The explicit length keeps the zero byte in the view. Without it the literal would end after
  // "$MODE" and match.
  EXPECT_EQ(Parse(std::string_view("$MODE\0", 6)), 0u);
  EXPECT_EQ(Parse("$S"), 112u);
  EXPECT_EQ(Parse("$s+"), 243u);
}

// A digit after A or F starts a frequency, which is added to the base of its band; a trailing 'i'
// selects the seek base, and another trailing letter is ignored. "$T:" takes one hexadecimal
// digit, so "$T:A" gives the base plus 10.
TEST_F(ParserFixture, FrequencyAndStateLines) {
  const struct {
    const char* line;
    DWORD code;
  } cases[] = {
      {"$A01530", CORE_CMD_AM_FREQ_BASE + 1530},
      {"$A01530i", CORE_CMD_AM_SEEK_BASE + 1530},
      {"$A01530x", CORE_CMD_AM_FREQ_BASE + 1530},
      {"$F09810", CORE_CMD_FM_FREQ_BASE + 9810},
      {"$F09810i", CORE_CMD_FM_SEEK_BASE + 9810},
      {"$A1", CORE_CMD_AM_FREQ_BASE + 1},
      {"$F20000", CORE_CMD_FM_FREQ_BASE + 20000},
      {"$F20001", 0},           // outside the range
      {"$A99999999999999", 0},  // would overflow
      {"$AM", CORE_CMD_AM},     // a letter at position 2: the keyword
      {"$A", 0},
      {"$F", 0},
      {"$T:A", CORE_CMD_T_STATE_BASE + 10},
      {"$T:7", CORE_CMD_T_STATE_BASE + 7},
      {"$T:F", CORE_CMD_T_STATE_BASE + 15},
      {"$T:", 0},
      {"$T:z", 0},
      {"$T:!", 0},
      {"$T", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.line), c.code) << c.line;
}

TEST_F(ParserFixture, AnswerLinesSetTheAcknowledgement) {
  EXPECT_EQ(Parse("@"), 0u);
  EXPECT_EQ(Parse("#"), 0u);
  EXPECT_EQ(Parse("@OK"), 0u);
  // Both signs count as an answer, with or without text behind them; the empty line below does
  // not.
  EXPECT_EQ(answers, 3);
  EXPECT_EQ(Parse(""), 0u);
  EXPECT_EQ(answers, 3);
}

// The digits are hexadecimal: "$r:1A2B" sends 0x1A2B, which is 6699. Eight digits after "$C:" go
// out with code 402, fewer with 403. For "$i0A0B0C" the value is 0x0B0A0C, or 723468.
TEST_F(ParserFixture, DataLinesGoToTheirPrograms) {
  const struct {
    const char* line;
    const char* sent;  // the log line of SendAppMsg
  } cases[] = {
      {"$r:1A2B", "msg 6 500 6699"},   {"$C:06", "msg 29 403 6"},
      {"$C:0006", "msg 29 403 6"},     {"$C:12345678", "msg 29 402 305419896"},
      {"$C:1234G", "msg 29 403 4660"},  // the fifth character is no hexadecimal digit
      {"$t:3", "msg 30 702 3"},        {"$L:0102", "msg 0 802 258"},
      {"$O:19", "msg 0 803 25"},       {"$O:", "msg 0 803 0"},
      {"$r:xyz", "msg 6 500 0"},       {"$i0A0B0C", "msg 3 13 723468"},  // second << 16 | first << 8 | third
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse(c.line), 0u) << c.line;
    EXPECT_EQ(core.TakeLog(), std::vector<std::string>{c.sent}) << c.line;
  }
  // An incomplete "$i" line sends nothing, whereas "$O:" without digits above still sends 0.
  for (const char* dropped : {"$K:1234", "$i0A0B", "$i"}) {
    EXPECT_EQ(Parse(dropped), 0u) << dropped;
    EXPECT_TRUE(core.TakeLog().empty()) << dropped;
  }
}

TEST_F(ParserFixture, AudioValuesAreStoredAndPassedOn) {
  // Three hexadecimal bytes: kind 01, value 0A (10) and maximum 14 (20). The message carries all
  // three in one number, 0x010A14, which is 68116.
  EXPECT_EQ(Parse("$s:010A14"), 0u);
  EXPECT_EQ(params.ints.at("audio_bass"), std::make_pair(10, false));
  EXPECT_EQ(params.ints.at("audio_bass_max"), std::make_pair(20, false));
  EXPECT_EQ(core.TakeLog(), std::vector<std::string>{"msg 13 1000 68116"});

  const struct {
    const char* line;
    const char* key;
  } kinds[] = {{"$s:020305", "audio_middle"},
               {"$s:030305", "audio_treble"},
               {"$s:040305", "audio_balance"},
               {"$s:050305", "audio_fade"},
               {"$s:070305", "audio_loudness"}};
  for (const auto& k : kinds) {
    Parse(k.line);
    EXPECT_EQ(params.ints.at(k.key).first, 3) << k.line;
    EXPECT_EQ(params.ints.at(std::string(k.key) + "_max").first, 5) << k.line;
  }
  // The loop above left values and messages behind, which would hide what kind 6 does.
  params.ints.clear();
  core.TakeLog();
  Parse("$s:060305");  // kind 6 stores nothing but still reaches the settings program
  EXPECT_TRUE(params.ints.empty());
  EXPECT_EQ(core.TakeLog(), std::vector<std::string>{"msg 13 1000 393989"});
}

TEST_F(ParserFixture, VersionLine) {
  EXPECT_EQ(parser.VersionDigit(), 0);
  // The letter at line position 8 decides about slide, here 'S', and position 9 holds the version
  // digit. The digit is kept as a character, '3' and not 3, so 0 can stand for unknown.
  EXPECT_EQ(Parse("$V1.02.0S3"), 0u);
  EXPECT_EQ(params.strings.at("mcu_version"), std::make_pair(std::string("1.02.0S3"), true));
  EXPECT_EQ(params.ints.at("slide"), std::make_pair(1, true));
  EXPECT_EQ(parser.VersionDigit(), '3');

  // Cleared so that the check below would notice any new write of slide.
  params.ints.clear();
  EXPECT_EQ(Parse("$V1.02.0A5"), 0u);
  EXPECT_FALSE(params.ints.contains("slide"));  // never set back to 0
  EXPECT_EQ(parser.VersionDigit(), '5');
  // 'X' sets slide just as 'S' does.
  EXPECT_EQ(Parse("$V1.02.0X1"), 0u);
  EXPECT_EQ(params.ints.at("slide").first, 1);

  EXPECT_EQ(Parse("$VX"), 0u);  // short: stored, and the digit is not known
  EXPECT_EQ(params.strings.at("mcu_version").first, "X");
  EXPECT_EQ(parser.VersionDigit(), 0);

  EXPECT_EQ(Parse("$V"), CORE_CMD_KEY_V);  // the key, not a version line
  EXPECT_EQ(params.strings.at("mcu_version").first, "X");
}

TEST_F(ParserFixture, IdentityLineIsStoredAndLookedUp) {
  EXPECT_EQ(Parse("$I:UNIT-42"), 0u);
  EXPECT_EQ(params.strings.at("id"), std::make_pair(std::string("UNIT-42"), true));
  // An empty identity is accepted and replaces the stored one.
  EXPECT_EQ(Parse("$I:"), 0u);
  EXPECT_EQ(params.strings.at("id").first, "");
}

// Joins the bytes one at a time, since any of them may be zero and would cut a literal short.
std::string RdsLine(unsigned char select, unsigned char high, unsigned char low) {
  return std::string("$R:") + static_cast<char>(select) + static_cast<char>(high) + static_cast<char>(low);
}

// The top three bits of the first byte select the block: 0x20 gives 1, 0x80 gives 4 and 0x7F gives
// 3. Block D completes the group and triggers the post, with A and B in wParam and C and D in
// lParam, the earlier block in the high half.
TEST_F(ParserFixture, RdsBlocksMakeAGroupForRadio) {
  EXPECT_EQ(Parse(RdsLine(0x00, 0x00, 0x0A)), 0u);  // A
  EXPECT_EQ(Parse(RdsLine(0x20, 0x0D, 0x0A)), 0u);  // B
  EXPECT_EQ(Parse(RdsLine(0x80, 0x00, 0x00)), 0u);  // C (select 4)
  EXPECT_EQ(Parse(RdsLine(0xC0, 0xFF, 0x00)), 0u);  // 6: ignored
  EXPECT_TRUE(core.windowPosts.empty());
  EXPECT_EQ(Parse(RdsLine(0x7F, 0x0D, 0x0D)), 0u);  // D (select 3, low bits ignored)
  ASSERT_EQ(core.windowPosts.size(), 1u);
  const auto& post = core.windowPosts[0];
  EXPECT_EQ(post.app, APP_ID_RADIO);
  EXPECT_EQ(post.message, WM_RDS_GROUP);
  EXPECT_EQ(post.wParam, WPARAM(0x000A0D0A));
  EXPECT_EQ(post.lParam, LPARAM(0x00000D0D));

  // No new A or B comes before this D, yet the group is posted.
  EXPECT_EQ(Parse(RdsLine(0x40, 0x12, 0x34)), 0u);  // C (select 2)
  Parse(RdsLine(0x60, 0x56, 0x78));
  ASSERT_EQ(core.windowPosts.size(), 2u);
  EXPECT_EQ(core.windowPosts[1].lParam, LPARAM(0x12345678));

  // The last two select block D but lack data bytes, so they must not trigger a post.
  for (const char* shortLine : {"$R:", "$R:\x60", "$R:\x60\x01"}) Parse(shortLine);
  EXPECT_EQ(core.windowPosts.size(), 2u);
}

TEST_F(ParserFixture, RdsGroupLine) {
  EXPECT_EQ(Parse("$R=12345678 9ABCDEF0"), 0u);
  ASSERT_EQ(core.windowPosts.size(), 1u);
  EXPECT_EQ(core.windowPosts[0].wParam, WPARAM(0x12345678));
  // The cast through a signed 32-bit type matters where LPARAM is wider: 0x9ABCDEF0 has its top
  // bit set and is sign-extended.
  EXPECT_EQ(core.windowPosts[0].lParam, static_cast<LPARAM>(static_cast<std::int32_t>(0x9ABCDEF0)));
  for (const char* shortLine : {"$R=", "$R=12345678", "$R=12345678 "}) Parse(shortLine);
  EXPECT_EQ(core.windowPosts.size(), 1u);
  // One digit is enough for the second number, but it may not be missing altogether.
  Parse("$R=12345678 9");
  EXPECT_EQ(core.windowPosts.size(), 2u);

  core.hasWindows = false;  // Radio has no window: dropped
  Parse("$R=12345678 9ABCDEF0");
  EXPECT_EQ(core.windowPosts.size(), 2u);
}

// Frequencies are padded to five decimal digits and programme types to two, while the triple is
// written as three hexadecimal bytes: 1, 0x0A and 0x0B give "d010A0B".
TEST(McuCodeToText, NumericRanges) {
  const struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {CORE_CMD_AM_FREQ_BASE + 1530, "A01530"},
      {CORE_CMD_FM_FREQ_BASE + 9810, "F09810"},
      {CORE_CMD_FM_FREQ_BASE + 19999, "F19999"},
      {CORE_CMD_PTY_BASE + 5, "ry05"},
      {CORE_CMD_PTY_BASE + 32, "ry32"},
      {CORE_CMD_P_BASE + 20, "p20"},
      {CORE_CMD_D_TRIPLE_BASE + (1u << 16) + (0x0Au << 8) + 0x0B, "d010A0B"},
      {CORE_CMD_D_TRIPLE_LAST, "d24FFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(McuCodeToText(c.code), std::string(c.text)) << c.code;
  // Seek and state codes come out of the parser but have no text to send back. PTY + 33, P + 21
  // and the code after CORE_CMD_D_TRIPLE_LAST lie one past the end of their ranges.
  for (DWORD none : {CORE_CMD_AM_SEEK_BASE + 1530, CORE_CMD_FM_SEEK_BASE + 9810, CORE_CMD_PTY_BASE + 33,
                     CORE_CMD_T_STATE_BASE + 3, CORE_CMD_P_BASE + 21, CORE_CMD_D_TRIPLE_LAST + 1, DWORD(240),
                     DWORD(241), CORE_CMD_BT_MUSIC_ON, CORE_CMD_BT_MUSIC_OFF, CORE_CMD_PHONE_SUSPENDED, DWORD(0)}) {
    EXPECT_FALSE(McuCodeToText(none).has_value()) << none;
  }
}

}  // namespace
}  // namespace vemo::mcu
