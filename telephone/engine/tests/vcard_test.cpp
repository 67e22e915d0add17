// The vCard tokenizer's rules and the entry built on it, with cards as real phones send them.
#include <telephone/vcard_entry.h>
#include <telephone/vcard_tokenizer.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Everything the tokenizer reports, as one readable text: "P:NAME[;param=value...]" and "V:value".
std::string Trace(std::string_view text, bool final = true, int* result = nullptr) {
  // Each handler call adds its own piece, so an expected string also fixes the order of the calls
  // and that a value arrives in one call rather than in parts.
  auto tokenizer = CVCardTokenizer::Create();
  std::string out;
  tokenizer->SetPropertyHandler([&](std::string_view name, std::span<const VCARD_PARAM> params) {
    out.append("P:").append(name);
    for (const auto& p : params) out.append(";").append(p.name).append("=").append(p.value);
    out += "|";
  });
  tokenizer->SetValueHandler([&](const char* bytes, std::size_t length, int) {
    // A call with null bytes carries no value and is left out of the trace, so "FN:" shows the
    // property alone.
    if (bytes) out += "V:" + std::string(bytes, length) + "|";
  });
  // With final set, a last line without a break is still reported, as in the "FN:tail" case.
  const int ok = tokenizer->Feed(text.data(), text.size(), final);
  if (result) *result = ok;
  return out;
}

struct TokenCase {
  const char* name;
  const char* input;
  const char* expected;
};

// Lets GoogleTest show the case's name instead of the raw bytes of the struct.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

// Folding depends on the encoding. In plain text a break and one blank become one space; in base64
// they vanish, so QW5u and IExl give "Ann" and " Le"; in quoted-printable a final '=' joins the
// lines with nothing between. A base64 group left short is still decoded: QUI holds 18 bits, which
// give the two bytes "AB".
const TokenCase kTokenCases[] = {
    {"plain", "FN:Ann Lee\r\n", "P:FN|V:Ann Lee|"},
    {"leading blanks dropped", "FN:   Ann\n", "P:FN|V:Ann|"},
    {"blanks inside kept", "FN:Ann  Lee\n", "P:FN|V:Ann  Lee|"},
    {"parameters", "TEL;CELL;TYPE=HOME:123\n", "P:TEL;CELL=;TYPE=HOME|V:123|"},
    {"fold joins with one space", "NOTE:abc\r\n def\r\n", "P:NOTE|V:abc def|"},
    {"tab fold", "NOTE:abc\r\n\tdef\r\n", "P:NOTE|V:abc def|"},
    {"second blank of a fold stays", "NOTE:abc\r\n  def\r\n", "P:NOTE|V:abc  def|"},
    {"quoted-printable escapes", "N;ENCODING=QUOTED-PRINTABLE:=41=42c\n", "P:N;ENCODING=QUOTED-PRINTABLE|V:ABc|"},
    {"quoted-printable soft break joins without space", "N;ENCODING=QUOTED-PRINTABLE:=41=\r\n=42\r\n",
     "P:N;ENCODING=QUOTED-PRINTABLE|V:AB|"},
    {"quoted-printable not an escape", "N;ENCODING=QUOTED-PRINTABLE:a=ZZb\n", "P:N;ENCODING=QUOTED-PRINTABLE|V:a=ZZb|"},
    {"base64", "N;ENCODING=BASE64:QW5u\n", "P:N;ENCODING=BASE64|V:Ann|"},
    {"base64 padding", "N;ENCODING=BASE64:QQ==\n", "P:N;ENCODING=BASE64|V:A|"},
    {"base64 B and folded", "N;ENCODING=B:QW5u\r\n IExl\r\n", "P:N;ENCODING=B|V:Ann Le|"},
    {"base64 partial group completed", "N;ENCODING=BASE64:QUI\n", "P:N;ENCODING=BASE64|V:AB|"},
    {"escaped semicolon in a parameter", "X;A=b\\;c:v\n", "P:X;A=b;c|V:v|"},
    {"escaped backslash", "X;A=b\\\\c:v\n", "P:X;A=b\\c|V:v|"},
    {"line without colon resets", "GARBAGE\nFN:x\n", "P:FN|V:x|"},
    {"carriage returns never reach the value", "FN:a\rb\r\n", "P:FN|V:ab|"},
    {"empty value only ends", "FN:\n", "P:FN|"},
    {"final line without break", "FN:tail", "P:FN|V:tail|"},
    {"encoding resets after a value", "N;ENCODING=BASE64:QQ==\nFN:QQ==\n", "P:N;ENCODING=BASE64|V:A|P:FN|V:QQ==|"},
};

class TokenizerRules : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerRules, ReportsPropertiesAndValues) {
  const auto& c = GetParam();
  EXPECT_EQ(Trace(c.input), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TokenizerRules, ::testing::ValuesIn(kTokenCases), [](const auto& info) {
  std::string name = info.param.name;
  // Test names may hold only letters, digits and underscores, and must be unique, so two case
  // names must not differ in punctuation alone.
  for (auto& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// Three ways to fail: an empty name before the colon, and an empty value after '=' ended by a
// colon or by a semicolon. A bare name such as CELL is accepted, with an empty value.
TEST(TokenizerFailures, ParameterWithoutNameOrValueFailsTheFeed) {
  int result = 1;
  Trace("TEL;:123\n", true, &result);
  EXPECT_EQ(result, 0);
  Trace("TEL;TYPE=:123\n", true, &result);
  EXPECT_EQ(result, 0);
  Trace("TEL;TYPE=;x:123\n", true, &result);
  EXPECT_EQ(result, 0);
}

TEST(TokenizerFailures, FeedingInPiecesGivesTheSameAsAtOnce) {
  const std::string card = "N;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=E5=BC=A0=\r\n=E4=B8=89\r\nTEL;CELL:1\r\n";
  auto tokenizer = CVCardTokenizer::Create();
  std::string out;
  tokenizer->SetPropertyHandler([&](std::string_view name, auto) { out += "P:" + std::string(name) + "|"; });
  tokenizer->SetValueHandler([&](const char* b, std::size_t n, int) {
    if (b) out += "V:" + std::string(b, n) + "|";
  });
  // One byte at a time splits every escape and the soft break between calls, so the tokenizer has
  // to carry its state from one Feed to the next.
  for (char c : card) ASSERT_EQ(tokenizer->Feed(&c, 1, false), 1);
  // Ends the input without adding bytes; the pointer may be null as the length is 0.
  tokenizer->Feed(nullptr, 0, true);
  EXPECT_EQ(out, "P:N|V:\xE5\xBC\xA0\xE4\xB8\x89|P:TEL|V:1|");
}

// ---- Entry.

struct EntryCase {
  const char* name;
  const char* card;
  std::vector<std::pair<int, std::wstring>> slots;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// Slots are expected in card order, and a repeated type gets a slot of its own. In N each ';'
// becomes a space, also at the end: the three closing semicolons of the first card leave three
// trailing spaces. Only a bare type such as CELL selects the kind of number; the TYPE= form does
// not.
const EntryCase kEntryCases[] = {
    {"utf8 quoted printable name",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0;=E4=B8=89;;;\r\n"
     "TEL;CELL:13800138000\r\nEND:VCARD\r\n",
     {{VCARD_N, L"\u5F20 \u4E09   "}, {VCARD_TEL_CELL, L"13800138000"}}},
    {"last type parameter wins", "TEL;CELL;HOME:1\r\n", {{VCARD_TEL_HOME, L"1"}}},
    {"TYPE=CELL stays a plain TEL", "TEL;TYPE=CELL:1\r\n", {{VCARD_TEL, L"1"}}},
    {"FN and N both kept", "N:Lee;Ann\r\nFN:Ann Lee\r\n", {{VCARD_N, L"Lee Ann"}, {VCARD_FN, L"Ann Lee"}}},
    {"group prefix dropped", "item1.TEL;WORK:77\r\n", {{VCARD_TEL_WORK, L"77"}}},
    {"several numbers of one type",
     "TEL;CELL:1\r\nTEL;CELL:2\r\nTEL;CELL:3\r\n",
     {{VCARD_TEL_CELL, L"1"}, {VCARD_TEL_CELL, L"2"}, {VCARD_TEL_CELL, L"3"}}},
    {"base64 name in 3.0",
     "BEGIN:VCARD\nVERSION:3.0\nFN;ENCODING=b;CHARSET=UTF-8:5byg5LiJ\nEND:VCARD\n",
     {{VCARD_FN, L"\u5F20\u4E09"}}},
    {"other properties ignored", "EMAIL:a@b\r\nADR:;;x\r\n", {}},
};

class EntryCards : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryCards, CollectsNamesAndNumbers) {
  const auto& c = GetParam();
  CVCardEntry entry;
  ASSERT_EQ(entry.ParseVCard(c.card), 1);
  std::vector<std::pair<int, std::wstring>> got;
  for (const auto& s : entry.Slots()) got.emplace_back(s.type, s.text);
  // Compares the whole list, so an unexpected extra slot fails as well as a missing one.
  EXPECT_EQ(got, c.slots);
}

INSTANTIATE_TEST_SUITE_P(Table, EntryCards, ::testing::ValuesIn(kEntryCases), [](const auto& info) {
  std::string name = info.param.name;
  for (auto& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

TEST(EntryLimits, ValuesOfOneTo126BytesOnly) {
  const std::string card = "FN:" + std::string(127, 'a') + "\r\nN:" + std::string(126, 'b') + "\r\n";
  CVCardEntry entry;
  entry.ParseVCard(card);
  // The value of 127 bytes is dropped whole, not cut to fit.
  EXPECT_EQ(entry.Find(VCARD_FN), nullptr);
  ASSERT_NE(entry.Find(VCARD_N), nullptr);
  EXPECT_EQ(entry.Find(VCARD_N)->size(), 126u);
}

TEST(EntryLimits, SevenPropertiesAtMost) {
  std::string card;
  for (int i = 0; i < 9; ++i) card += "TEL:" + std::to_string(i) + "\r\n";
  CVCardEntry entry;
  entry.ParseVCard(card);
  EXPECT_EQ(entry.Slots().size(), CVCardEntry::kSlots);
  // Of the numbers 0 to 8 the first seven are kept, so the last one is 6; later ones are dropped
  // and do not push out earlier ones.
  EXPECT_EQ(entry.FindAll(VCARD_TEL).back(), L"6");
}

TEST(EntryCodePage, RawGbkNamesDecodeUnderCodePage936) {
  const char* previous = std::getenv("VEMO_ACP");
  // Copied at once, because the setenv below may invalidate the pointer; after that previous only
  // tells whether the variable was set.
  const std::string saved = previous ? previous : "";
  setenv("VEMO_ACP", "936", 1);
  CVCardEntry entry;
  // "张三" in GBK, no CHARSET parameter.
  entry.ParseVCard("N:\xD5\xC5\xC8\xFD\r\nTEL:1\r\n");
  // Put back before the checks, since a failing ASSERT leaves the test at once and would pass code
  // page 936 on to later tests.
  if (previous) {
    setenv("VEMO_ACP", saved.c_str(), 1);
  } else {
    unsetenv("VEMO_ACP");
  }
  ASSERT_NE(entry.Find(VCARD_N), nullptr);
  // The four bytes are two pairs, D5C5 and C8FD, one character each.
  EXPECT_EQ(*entry.Find(VCARD_N), L"\u5F20\u4E09");
}

TEST(EntryCodePage, MalformedUtf8BecomesReplacementCharacters) {
  CVCardEntry entry;
  entry.ParseVCard("FN;CHARSET=UTF-8:A\xC3\r\n");
  ASSERT_NE(entry.Find(VCARD_FN), nullptr);
  // C3 opens a two-byte sequence that the line end cuts off, so this one byte becomes one U+FFFD
  // and the "A" before it survives.
  EXPECT_EQ(*entry.Find(VCARD_FN), L"A\uFFFD");
}

}  // namespace
