/*
 * Tests the text conversions between wide strings, UTF-8, UTF-16 and the ANSI code pages, together
 * with the Win32-style calls on top of them. Malformed input is expected to be replaced visibly,
 * not dropped, while the text around it stays intact. The ANSI page comes from the VEMO_ACP
 * environment variable, which is shared by the whole process, so tests set it only for a scope.
 * For the code pages, a separate iconv conversion of the whole text serves as the reference.
 */
#include <base/error.h>
#include <base/strings.h>

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Selects the ANSI page for one block. The destructor also runs when an ASSERT leaves the test
// early, so the setting cannot leak into later tests. It removes the variable instead of restoring
// an earlier value, so these scopes must not be nested.
class AcpScope {
 public:
  explicit AcpScope(const char* page) { setenv("VEMO_ACP", page, 1); }
  ~AcpScope() { unsetenv("VEMO_ACP"); }
};

struct Utf8Case {
  const char* name;
  std::string input;
  std::wstring expected;
};

TEST(Utf8ToWide, ReplacesEachMalformedSequenceAndKeepsTheRest) {
  // The number of replacements follows from how far a sequence was valid. E4 B8 is a good
  // beginning that merely lacks its last byte and yields one U+FFFD. C0 can never start a
  // character and A0 may not follow ED, so in those cases each byte is replaced by itself.
  const Utf8Case cases[] = {
      {"plain", "abc", L"abc"},
      {"two byte", "\xC3\xA4", L"\u00E4"},
      {"three byte", "\xE4\xB8\xAD", L"\u4E2D"},
      {"four byte", "\xF0\x9F\x98\x80", L"\U0001F600"},
      {"stray continuation", "a\x80z", L"a\uFFFDz"},
      {"cut at the end", "ab\xE4\xB8", L"ab\uFFFD"},
      {"cut then ascii", "\xE4\xB8z", L"\uFFFDz"},
      {"overlong", "\xC0\xAF", L"\uFFFD\uFFFD"},
      {"surrogate encoded", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead bytes", "\xFE\xFF", L"\uFFFD\uFFFD"},
      {"embedded NUL kept", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vemo::Utf8ToWide(c.input), c.expected) << c.name;
  }
}

TEST(Utf16, SurrogatePairsRoundTripAndLoneSurrogatesAreReplaced) {
  const std::wstring text = L"A\u00E4\u4E2D\U0001F600";
  const std::u16string utf16 = vemo::WideToUtf16(text);
  // Three characters take one unit each and U+1F600 takes a surrogate pair, which makes five.
  EXPECT_EQ(utf16.size(), 5u);
  EXPECT_EQ(vemo::Utf16ToWide(utf16), text);
  EXPECT_EQ(vemo::Utf16ToUtf8(utf16), vemo::WideToUtf8(text));
  EXPECT_EQ(vemo::Utf8ToUtf16(vemo::WideToUtf8(text)), utf16);

  EXPECT_EQ(vemo::Utf16ToWide(u"a\xD800"), L"a\uFFFD");  // cut pair
  EXPECT_EQ(vemo::Utf16ToWide(u"\xDC00z"), L"\uFFFDz");  // lone low half
  // The first high half has no partner and is replaced. The second must still pair with DC00 to
  // give U+10000, so the decoder may not swallow the unit that revealed the error.
  EXPECT_EQ(vemo::Utf16ToWide(u"\xD800\xD800\xDC00"), L"\uFFFD\U00010000");
  // A wchar_t that is no character at all becomes U+FFFD on the way out.
  EXPECT_EQ(vemo::WideToUtf16(std::wstring(1, static_cast<wchar_t>(0x110000))), u"\xFFFD");
  EXPECT_EQ(vemo::WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(AnsiCodePage, DefaultsToUtf8AndFallsBackOnUnknownPages) {
  unsetenv("VEMO_ACP");
  EXPECT_EQ(GetACP(), CP_UTF8);
  {
    AcpScope scope("936");
    EXPECT_EQ(GetACP(), 936u);
  }
  {
    // Neither an unknown page number nor text that is not a number may select a page. Both fall
    // back to UTF-8.
    AcpScope scope("99999");
    EXPECT_EQ(GetACP(), CP_UTF8);
  }
  {
    AcpScope scope("cp1252");
    EXPECT_EQ(GetACP(), CP_UTF8);
  }
}

struct PageCase {
  const char* page;
  std::string bytes;
  std::wstring text;
};

TEST(AnsiCodePage, ConvertsThroughTheConfiguredPage) {
  const PageCase cases[] = {
      {"936", "\xD6\xD0\xCE\xC4", L"\u4E2D\u6587"},
      {"950", "\xA4\xA4\xA4\xE5", L"\u4E2D\u6587"},
      {"1251", "\xCF\xF0\xE8", L"\u041F\u0440\u0438"},
      {"1252", "caf\xE9 \x80", L"caf\u00E9 \u20AC"},
      {"65001", "\xE4\xB8\xAD", L"\u4E2D"},
  };
  // Each case runs in both directions, so the bytes must be the exact encoding of the text and not
  // just decode to it.
  for (const auto& c : cases) {
    AcpScope scope(c.page);
    EXPECT_EQ(vemo::AnsiToWide(c.bytes), c.text) << c.page;
    EXPECT_EQ(vemo::WideToAnsi(c.text), c.bytes) << c.page;
  }
}

TEST(AnsiCodePage, MalformedAndUnrepresentableTextIsReplacedNotDropped) {
  AcpScope scope("936");
  // A cut double-byte character at the end, and a lead byte followed by an invalid trail.
  EXPECT_EQ(vemo::AnsiToWide("ab\xD6"), L"ab\uFFFD");
  // D6 D0 is a whole character. FF is replaced alone, and the x before it and the y after it
  // remain.
  EXPECT_EQ(vemo::AnsiToWide("\xD6\xD0x\xFFy"), L"\u4E2Dx\uFFFDy");
  // Characters GBK cannot hold become '?'.
  EXPECT_EQ(vemo::WideToAnsi(L"a\u0E01b"), "a?b");
  BOOL usedDefault = FALSE;
  char out[16] = {};
  // The length -1 includes the terminator: one byte for '?', two for the GBK character and one for
  // the NUL make 4.
  const int written = WideCharToMultiByte(CP_ACP, 0, L"\u0E01\u4E2D", -1, out, sizeof out, nullptr, &usedDefault);
  EXPECT_EQ(written, 4);
  EXPECT_STREQ(out, "?\xD6\xD0");
  EXPECT_TRUE(usedDefault);
}

// One converter serves a thread's texts in one page; nothing of a text reaches the next.
TEST(AnsiCodePage, TextsConvertedOneAfterAnotherDoNotAffectEachOther) {
  // The first text ends in the lead byte D6. If it stayed in the converter, it would join with CE
  // of the next text and spoil it. The unknown page 12345 must fail without harming page 936 after
  // it.
  const struct {
    UINT page;
    std::string bytes;
    std::wstring text;
  } sequence[] = {
      {936, "ab\xD6", L"ab\uFFFD"},
      {936, "\xCE\xC4", L"\u6587"},
      {1251, "\xCF", L"\u041F"},
      {936, "\xD6\xD0", L"\u4E2D"},
      {12345, "x", L""},
      {936, "\xD6\xD0", L"\u4E2D"},
  };
  for (const auto& step : sequence) {
    std::wstring out;
    // An empty expected text marks the step whose page cannot be converted.
    EXPECT_EQ(vemo::DecodeCodePage(step.page, step.bytes, out), !step.text.empty()) << step.page;
    EXPECT_EQ(out, step.text) << step.page;
  }
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    // The cast to unsigned char is needed because a plain char may be negative from 0x80 on, and
    // the shifted value would then index outside the digits.
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

// The whole text through a converter of its own, flushed at the end; nullopt when the converter
// refuses the text.
std::optional<std::wstring> WholeStringResult(UINT page, const std::string& bytes) {
  // Naming the byte order keeps iconv from writing a byte order mark and fixes the layout that the
  // loop below takes apart.
  const iconv_t cd = iconv_open("UTF-32LE", ("CP" + std::to_string(page)).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Eight bytes of room per input byte allow two UTF-32 characters for each, and the extra 16
  // leave space for what the flush adds.
  std::string converted(bytes.size() * 8 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = converted.data();
  std::size_t outLeft = converted.size();
  // The first call converts the text, and the second, without input, releases a letter the
  // converter still holds. The flush is skipped when the text itself was refused.
  const bool whole = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
                     iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!whole) return std::nullopt;
  std::wstring text;
  // iconv has moved out to the end of what it wrote, so the loop stops there and not at the end of
  // the oversized buffer.
  for (const char* p = converted.data(); p + 4 <= out; p += 4) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    text.push_back(static_cast<wchar_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<char32_t>(u[3]) << 24)));
  }
  return text;
}

// The tag pages of the languages and the ANSI pages a unit may be set to. Every text of one or two
// bytes above ASCII, after a letter, decodes as the converter decodes the whole string: the last
// letter is never held back (1255 and 1258 keep a letter until they know whether a mark joins it).
TEST(AnsiCodePage, EveryPageDecodesAsTheWholeStringConverts) {
  const UINT pages[] = {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
  std::vector<std::string> texts;
  // This gives 128 texts with one high byte and 128 * 191 = 24448 with two. Second bytes start at
  // 0x41 because double-byte pages also use trail bytes from the ASCII range.
  for (int first = 0x80; first <= 0xFF; ++first) {
    texts.push_back(std::string("a") + static_cast<char>(first));
    for (int second = 0x41; second <= 0xFF; ++second) {
      texts.push_back(std::string("a") + static_cast<char>(first) + static_cast<char>(second));
    }
  }
  for (const UINT page : pages) {
    int compared = 0;
    int mismatches = 0;
    for (const std::string& text : texts) {
      const auto expected = WholeStringResult(page, text);
      // Texts the reference refuses have no expected result. How malformed input is replaced is
      // checked in other tests.
      if (!expected) continue;
      ++compared;
      std::wstring decoded;
      ASSERT_TRUE(vemo::DecodeCodePage(page, text, decoded)) << page;
      // All mismatches are counted, but only the first three of a page are printed, so a broken
      // page does not flood the log.
      if (decoded != *expected && ++mismatches <= 3) {
        ADD_FAILURE() << "page " << page << ": bytes " << Hex(text) << " gave " << vemo::WideToUtf8(decoded) << ", not "
                      << vemo::WideToUtf8(*expected);
      }
    }
    // Guards against a hollow success: if the reference refused nearly everything, zero mismatches
    // would prove nothing.
    EXPECT_GT(compared, 1000) << page;
    EXPECT_EQ(mismatches, 0) << page;
  }
}

TEST(AnsiCodePage, TextsEndingInALetterThatCanCombineKeepIt) {
  const struct {
    UINT page;
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {1255, "\xF9\xEC\xE5\xED", L"\u05E9\u05DC\u05D5\u05DD"},  // shalom
      {1255, "\xE5", L"\u05D5"},
      {1255, "\xF9\xD1", L"\uFB2A"},  // a letter joined with its mark
      {1255, "\xE0\xC8", L"\uFB2F"},
      {1255, "\xF9\xFF", L"\u05E9\uFFFD"},  // held letter before a bad byte
      {1258, "Vi\xEA\xF2t", L"Vi\u1EC7t"},  // composed with its dot below
      {1258, "Vi\xEA", L"Vi\u00EA"},
  };
  for (const auto& c : cases) {
    std::wstring out;
    ASSERT_TRUE(vemo::DecodeCodePage(c.page, c.bytes, out)) << c.page;
    EXPECT_EQ(out, c.text) << c.page << " " << vemo::WideToUtf8(c.text);
    // Counted like the device's own conversion, without a terminator to push the letter out.
    wchar_t buffer[16] = {};
    // The byte count is passed explicitly, so no NUL follows the last letter. The conversion has
    // to flush it out by itself.
    const int written = MultiByteToWideChar(c.page, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), buffer, 16);
    EXPECT_EQ(std::wstring(buffer, static_cast<std::size_t>(written)), c.text) << c.page;
  }
  AcpScope scope("1255");
  EXPECT_EQ(vemo::AnsiToWide("\xF9\xEC\xE5\xED"), L"\u05E9\u05DC\u05D5\u05DD");
}

TEST(IsValidUtf8, RefusesEveryMalformedSequenceButNotAnEncodedReplacement) {
  EXPECT_TRUE(vemo::IsValidUtf8(""));
  EXPECT_TRUE(vemo::IsValidUtf8("Caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80"));
  // These bytes are a correctly encoded U+FFFD. Looking for replacement characters in a converted
  // text would therefore wrongly call it malformed.
  EXPECT_TRUE(vemo::IsValidUtf8("\xEF\xBF\xBD"));
  // Only the name and the input are used here; the expected text stays empty.
  for (const Utf8Case& c :
       {Utf8Case{"latin-1", "Caf\xE9", L""}, Utf8Case{"cut", "ab\xE4\xB8", L""}, Utf8Case{"overlong", "\xC0\xAF", L""},
        Utf8Case{"surrogate", "\xED\xA0\x80", L""}, Utf8Case{"stray continuation", "a\x80", L""}}) {
    EXPECT_FALSE(vemo::IsValidUtf8(c.input)) << c.name;
  }
}

TEST(MultiByteToWideChar, FollowsTheSizeProtocolAndNeverWritesPastTheBuffer) {
  const char* source = "h\xC3\xA9llo";                                    // 5 characters
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, source, -1, nullptr, 0), 6);  // with terminator
  // Three bytes cover the h and the two-byte é, hence two characters and no terminator.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, source, 3, nullptr, 0), 2);

  wchar_t exact[6];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, source, -1, exact, 6), 6);
  EXPECT_STREQ(exact, L"h\u00E9llo");

  // The call is told of 3 places while the array has 5, so an overrun would overwrite the x at
  // index 3 and be noticed.
  wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, source, -1, small, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small[3], L'x');

  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, exact, 6), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, source, -1, exact, 6), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WideCharToMultiByte, CountsBytesAndStopsAtTheBufferEnd) {
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u4E2D", -1, nullptr, 0, nullptr, nullptr), 4);
  char out[4] = {'x', 'x', 'x', 'x'};
  // The text needs 6 bytes and only 4 are there. The call reports failure, but the first character
  // has been written whole.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u4E2D\u4E2D", 2, out, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(out, 3), "\xE4\xB8\xAD");
}

TEST(CompareNoCase, FoldsBeyondAscii) {
  EXPECT_TRUE(vemo::EqualsNoCase(L"USB Disk", L"usb disk"));
  EXPECT_TRUE(vemo::EqualsNoCase(L"\u00C4RGER", L"\u00E4rger"));
  EXPECT_TRUE(vemo::EqualsNoCase(L"\u041F\u0420\u0418", L"\u043F\u0440\u0438"));
  EXPECT_FALSE(vemo::EqualsNoCase(L"abc", L"abd"));
  // In plain code order B (0x42) comes before a (0x61). The result is negative only because case
  // is folded before comparing.
  EXPECT_LT(vemo::CompareNoCase(L"apple", L"Banana"), 0);
  EXPECT_LT(vemo::CompareNoCase(L"ab", L"ABC"), 0);
}

}  // namespace
