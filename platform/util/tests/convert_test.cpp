/*
 * Checks the conversions between ANSI and wide text, then the marker search that splits a settings
 * line into fields. The byte strings are UTF-8, so the conversion tests expect that as the ANSI
 * code page.
 */
#include <util/convert.h>
#include <util/textparser.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Convert, RoundTripsThroughTheAnsiCodePage) {
  wchar_t wide[32];
  EXPECT_EQ(AnsiToUnicode("bt_name", wide, 32), 7);
  EXPECT_STREQ(wide, L"bt_name");
  // Each result counts units of the target without the terminator: six bytes become 2 wide
  // characters here, and the way back gives 6.
  EXPECT_EQ(AnsiToUnicode("\xe8\x93\x9d\xe8\x89\xb2", wide, 32), 2);
  EXPECT_STREQ(wide, L"\u84dd\u8272");
  char ansi[32];
  EXPECT_EQ(UnicodeToAnsi(L"\u84dd\u8272", ansi, 32), 6);
  EXPECT_STREQ(ansi, "\xe8\x93\x9d\xe8\x89\xb2");
}

TEST(Convert, MaxCountsTheTerminator) {
  wchar_t wide[4];
  EXPECT_EQ(AnsiToUnicode("abcdef", wide, 4), 3);
  EXPECT_STREQ(wide, L"abc");
  char ansi[4];
  EXPECT_EQ(UnicodeToAnsi(L"a\u84dd", ansi, 4), 1) << "the three-byte character does not fit after 'a'";
  EXPECT_STREQ(ansi, "a");
  char five[5];
  // One byte for 'a', three for the ideograph and one for the terminator fill the buffer exactly.
  EXPECT_EQ(UnicodeToAnsi(L"a\u84dd", five, 5), 4);
  EXPECT_STREQ(five, "a\xe8\x93\x9d");
}

TEST(Convert, MalformedAnsiBecomesReplacement) {
  wchar_t wide[8];
  EXPECT_EQ(AnsiToUnicode("a\xff"
                          "b",
                          wide, 8),
            3);
  EXPECT_STREQ(wide,
               L"a\ufffd"
               L"b");
}

TEST(TextParser, ExtractsBetweenMarkers) {
  const char* text = "bt_name=\t\tstring,\"VM800\"\r\nnext";
  char out[32];
  const char* rest = CTextParser::Extract(text, nullptr, "=", out, 32);
  EXPECT_STREQ(out, "bt_name");
  ASSERT_NE(rest, nullptr);
  rest = CTextParser::Extract(rest, nullptr, ",", out, 32);
  EXPECT_STREQ(out, "\t\tstring");
  // The end marker includes the line break, so rest moves on to the start of the next line.
  rest = CTextParser::Extract(rest, "\"", "\"\r\n", out, 32);
  EXPECT_STREQ(out, "VM800");
  EXPECT_STREQ(rest, "next");
  // The failed search returns null and also empties out, which still held "VM800".
  EXPECT_EQ(CTextParser::Extract(rest, nullptr, "=", out, 32), nullptr);
  EXPECT_STREQ(out, "");

  wchar_t wide[3];
  const wchar_t* wrest = CTextParser::Extract(L"<abcdef>tail", L"<", L">", wide, 3);
  EXPECT_STREQ(wide, L"ab");
  EXPECT_STREQ(wrest, L"tail");
  EXPECT_STREQ(CTextParser::Extract(L"a,b", nullptr, L",", nullptr, 0), L"b") << "finding without copying";
}

}  // namespace
