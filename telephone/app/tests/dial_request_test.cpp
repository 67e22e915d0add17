// A number another program asks the phone to dial, as its copy-data bytes carry it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dial_request.h"

namespace {

// Builds copy-data bytes by hand and checks the number that ParseDialRequest reads from them.
// Utf16 writes each character low byte first, so '5' (0x35) becomes 35 00, and adds two zero bytes
// when a terminator is wanted. The table pairs such bytes with the expected number, where an empty
// string means nothing to dial, and one loop runs every row.
std::vector<std::byte> Utf16(const std::wstring& text, bool terminated) {
  std::vector<std::byte> bytes;
  for (const wchar_t c : text) {
    bytes.push_back(static_cast<std::byte>(c & 0xFF));
    bytes.push_back(static_cast<std::byte>((c >> 8) & 0xFF));
  }
  if (terminated) bytes.insert(bytes.end(), {std::byte{0}, std::byte{0}});
  return bytes;
}

TEST(DialRequest, KeepsDiallingCharactersStopsAtTheEndAndRefusesWhatCannotBeDialled) {
  struct Case {
    const char* label;
    std::vector<std::byte> data;
    std::wstring number;
  };
  const Case kCases[] = {
      {"plain", Utf16(L"5551234", true), L"5551234"},
      {"without terminator", Utf16(L"5551234", false), L"5551234"},
      {"stops at the first zero",
       Utf16(std::wstring(L"12\0"
                          L"34",
                          5),
             false),
       L"12"},
      {"formatting dropped", Utf16(L"+1 (555) 123-4567", true), L"+15551234567"},
      {"pauses and codes kept", Utf16(L"*#06#p1w2", true), L"*#06#p1w2"},
      {"two bytes carry nothing", Utf16(L"5", false), L""},
      {"empty", {}, L""},
      {"an odd last byte is left out",
       [] {
         // Three characters give six bytes; the seventh has no partner to form a character.
         auto b = Utf16(L"123", false);
         b.push_back(std::byte{'4'});
         return b;
       }(),
       L"123"},
      {"forty characters", Utf16(std::wstring(40, L'9'), true), std::wstring(40, L'9')},
      {"forty-one refused, not cut", Utf16(std::wstring(41, L'9'), true), L""},
      {"only letters", Utf16(L"call me", true), L""},
  };
  // The label is traced so that a failure names its row.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ParseDialRequest(c.data), c.number);
  }
}

}  // namespace
