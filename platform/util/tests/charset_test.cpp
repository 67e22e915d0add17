/*
 * Checks the UTF-8 decoder against well-formed and malformed bytes, and the mapping from Chinese
 * ideographs to the first letter of their pinyin. The decoder cases run through Decode, which
 * supplies the buffer and returns the terminated result as a string.
 */
#include <util/charset.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring Decode(const std::string& bytes) {
  // One wide character per input byte plus the terminator is enough, as no case expects more
  // characters than bytes. The '#' filling makes a position the decoder skipped visible in the
  // comparison.
  std::vector<wchar_t> out(bytes.size() + 1, L'#');
  CCharsetUtil::DecodeFromUTF8(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                               out.data());
  return out.data();
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::wstring text;
};

// The malformed rows fix how many U+FFFD come out. A cut sequence that was valid so far gives one,
// so E4 B8 becomes a single replacement. Bytes that cannot belong together give one each, so C0 AF
// E0 80 AF becomes five.
TEST(DecodeFromUTF8, WellFormedAndMalformedInput) {
  const DecodeCase cases[] = {
      {"ASCII", "Track 01", L"Track 01"},
      {"two, three and four bytes", "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x8e\xb5", L"\u00e9\u4e2d\U0001F3B5"},
      {"stray continuation bytes",
       "a\x80\xbf"
       "b",
       L"a\ufffd\ufffd"
       L"b"},
      {"cut sequence at the end", "a\xe4\xb8", L"a\ufffd"},
      {"cut sequence before ASCII",
       "\xe4"
       "a",
       L"\ufffd"
       L"a"},
      {"over-long forms", "\xc0\xaf\xe0\x80\xaf", L"\ufffd\ufffd\ufffd\ufffd\ufffd"},
      {"surrogates", "\xed\xa0\x80", L"\ufffd\ufffd\ufffd"},
      {"above U+10FFFF", "\xf4\x90\x80\x80", L"\ufffd\ufffd\ufffd\ufffd"},
      {"bytes never used", "\xfe\xff\xf5", L"\ufffd\ufffd\ufffd"},
      {"largest scalar", "\xf4\x8f\xbf\xbf", L"\U0010FFFF"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.text) << c.what;
}

TEST(DecodeFromUTF8, StopsAtTheGivenLength) {
  const unsigned char bytes[] = {'a', 'b', 'c'};
  // Room for two characters and the terminator; a decoder that ran on to 'c' would write past the
  // end.
  wchar_t out[3];
  EXPECT_EQ(CCharsetUtil::DecodeFromUTF8(bytes, 2, out), out);
  EXPECT_STREQ(out, L"ab");
}

TEST(ChineseUnicodeToAscii, GivesThePinyinInitial) {
  const std::pair<wchar_t, wchar_t> cases[] = {
      {L'\u554a', L'A'},  // the first ideograph of the common level
      {L'\u5b89', L'A'}, {L'\u5317', L'B'}, {L'\u9648', L'C'}, {L'\u5927', L'D'}, {L'\u4e8c', L'E'},
      {L'\u65b9', L'F'}, {L'\u56fd', L'G'}, {L'\u9ec4', L'H'}, {L'\u674e', L'L'}, {L'\u738b', L'W'},
      {L'\u5f20', L'Z'}, {L'\u4e2d', L'Z'}, {L'\u5ea7', L'Z'},  // the last of the common level
  };
  for (const auto& [ideograph, letter] : cases) {
    EXPECT_EQ(CCharsetUtil::ChineseUnicodeToAscii(ideograph), letter) << std::hex << int(ideograph);
  }
}

// Characters without an initial come back unchanged, so a caller can pass any text through: a
// Latin letter, a kana and ideographs the mapping does not cover.
TEST(ChineseUnicodeToAscii, LeavesEverythingElse) {
  EXPECT_EQ(CCharsetUtil::ChineseUnicodeToAscii(L'a'), L'a');
  EXPECT_EQ(CCharsetUtil::ChineseUnicodeToAscii(L'\u3042'), L'\u3042');
  // An ideograph outside the common level has no initial here.
  EXPECT_EQ(CCharsetUtil::ChineseUnicodeToAscii(L'\u4e02'), L'\u4e02');
  EXPECT_EQ(CCharsetUtil::ChineseUnicodeToAscii(L'\u9fff'), L'\u9fff');
}

}  // namespace
