/*
 * Pins down text formatting and CString editing by comparing results with literal expected
 * strings. The format tests run tables through FormatWide, covering correct arguments and unusable
 * ones, then check narrow output. The CString test is one sequence on a single string, so each
 * step depends on the edits before it.
 */
#include <gtest/gtest.h>

#include <mfc/cstring.h>
#include <mfc/format.h>

namespace {

struct WideCase {
  const wchar_t* format;
  std::vector<mfc::FormatArg> args;
  const wchar_t* expected;
};

// Precision works on the stored binary value: 1.005 lies slightly below its decimal spelling, so
// two digits give 1.00. A star takes its width from the argument before the value, so 5 and 42
// give three spaces and 42.
TEST(Format, WideConversionsBehaveAsOnTheOriginalPlatform) {
  const WideCase cases[] = {
      {L"%s=\t\tint,%d\r\n", {L"volume", 12}, L"volume=\t\tint,12\r\n"},
      {L"F%05d", {9810}, L"F09810"},
      {L"%5.1f MHz", {87.5}, L" 87.5 MHz"},
      {L"%0.2lf GB", {1.005e0}, L"1.00 GB"},
      {L"%02d-%02d %02d:%02d:%02d", {1, 2, 3, 4, 5}, L"01-02 03:04:05"},
      {L"SN:%02X%02X", {0xAB, 0x0C}, L"SN:AB0C"},
      {L"%X", {-1}, L"FFFFFFFF"},  // 32-bit unless asked otherwise
      {L"%I64d", {std::int64_t{1} << 40}, L"1099511627776"},
      {L"%d %%", {50}, L"50 %"},
      {L"%c月", {L'二'}, L"二月"},
      {L"%-4s|%4s|", {L"ab", L"cd"}, L"ab  |  cd|"},
      {L"%.2s", {L"abcdef"}, L"ab"},
      {L"%S", {"narrow"}, L"narrow"},
      {L"%s", {"\xE4\xB8\xAD"}, L"中"},  // 8-bit text taken as UTF-8
      {L"%*d", {5, 42}, L"   42"},
      {L"%s", {static_cast<const wchar_t*>(nullptr)}, L"(null)"},
  };
  for (const auto& c : cases) EXPECT_EQ(mfc::FormatWide(c.format, c.args), c.expected) << c.format;
}

// A conversion that cannot be served stays in the output as written, while those before it are
// still replaced: one argument for "%s %d" gives "a %d".
TEST(Format, MismatchedOrMissingArgumentsAreShownLiterally) {
  const WideCase cases[] = {
      {L"%s and %d", {}, L"%s and %d"},
      {L"%d apples", {L"text"}, L"%d apples"},
      {L"%s %d", {L"a"}, L"a %d"},
      {L"%s", {42}, L"%s"},
      {L"%n", {1}, L"%n"},  // never writes through an argument
      {L"50%", {}, L"50%"},
      {L"%l", {1}, L"%l"},
      {L"%*d", {L"x", 3}, L"%*d"},
  };
  for (const auto& c : cases) EXPECT_EQ(mfc::FormatWide(c.format, c.args), c.expected) << c.format;
}

TEST(Format, NarrowFormatsTakeNarrowTextAndWideAsUtf8) {
  EXPECT_EQ(mfc::Format(std::string_view("$%s\r\n"), "R"), "$R\r\n");
  EXPECT_EQ(mfc::Format(std::string_view("%s|%ls"), L"é", L"中"), "\xC3\xA9|\xE4\xB8\xAD");
  EXPECT_EQ(mfc::Format(std::string_view("AT+CMGS=%d\r\n"), 23), "AT+CMGS=23\r\n");
}

TEST(CString, EditingOperationsStayInsideTheText) {
  CString s(L"  Hello World  ");
  s.Trim();
  EXPECT_EQ(s, L"Hello World");
  EXPECT_EQ(s.Find(L"World"), 6);
  EXPECT_EQ(s.ReverseFind(L'o'), 7);
  EXPECT_EQ(s.Left(100), L"Hello World");
  EXPECT_EQ(s.Right(5), L"World");
  EXPECT_EQ(s.Mid(6, 100), L"World");
  // A negative start counts as 0 and the count is kept, giving the first two characters.
  EXPECT_EQ(s.Mid(-3, 2), L"He");
  EXPECT_EQ(s.GetAt(99), L'\0');
  // The inserted text is not searched again, or replacing "o" by "oo" would never end. Two
  // replacements take the length from 11 to 13.
  EXPECT_EQ(s.Replace(L"o", L"oo"), 2);
  EXPECT_EQ(s, L"Helloo Woorld");
  // A start beyond the end removes nothing and returns the unchanged length.
  EXPECT_EQ(s.Delete(100, 3), 13);
  EXPECT_EQ(s.CompareNoCase(L"HELLOO WOORLD"), 0);
  EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
  wchar_t* buf = s.GetBuffer(32);
  wcscpy(buf, L"short");
  // Without an argument the length is taken from the terminator that wcscpy wrote, here 5.
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 5);
  s.Format(L"%s(%d/%d)", L"Trk", 3, 10);
  EXPECT_EQ(s, L"Trk(3/10)");
}

}  // namespace
