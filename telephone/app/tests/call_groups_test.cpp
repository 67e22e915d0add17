// Who called: numbers matched against the phone book, and call lists grouped by caller.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "call_groups.h"

namespace {

// Builds a phone book entry from a name and its {slot, number} pairs.
CONTACT_RECORD Contact(const std::wstring& name, std::vector<CONTACT_NUMBER> numbers) {
  CONTACT_RECORD record;
  record.name = name;
  record.numbers = std::move(numbers);
  return record;
}

TEST(CallerNumber, MatchesOnTheLastSevenDigitsWithoutPrefixSpacesOrDashesAndShortNumbersWhole) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    bool same;
  };
  // For example, "+44 20 7946-0958" and "7946 0958" both end in 9460958 once the plus, spaces and
  // dash are gone, so they match. "123456" has only six digits and must match whole, so "9123456"
  // is a different number. Texts with no digits match nothing, not even each other.
  const Case kCases[] = {
      {L"+44 20 7946-0958", L"02079460958", true},
      {L"+44 20 7946-0958", L"7946 0958", true},
      {L"9460958", L"0209460958", true},
      {L"9460957", L"0209460958", false},
      {L"12345", L"12345", true},
      {L"12345", L"012345", false},
      {L"2345", L"12345", false},
      {L"112", L"+112", true},
      {L"", L"", false},
      {L"+-", L" ", false},
      {L"123456", L"9123456", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SameNumber(c.a, c.b), c.same)
        << std::string(c.a, c.a + wcslen(c.a)) << " / " << std::string(c.b, c.b + wcslen(c.b));
  }
}

TEST(CallerIndex, FindsWhatTheWalkOverThePhoneBookFindsFirstContactWins) {
  const std::vector<CONTACT_RECORD> book = {
      Contact(L"Skipped", {{-1, L"0209460958"}, {1, L"0209460958"}}),
      Contact(L"Ann", {{1, L"+44 20 7946 0958"}, {3, L"555"}}),
      Contact(L"Bob", {{2, L"07946-0958"}, {0, L"12345"}}),
  };
  CCallerIndex index;
  index.Build(book);
  // The first number ends in 9460958, as do numbers of both Ann and Bob, so it shows that the
  // earlier contact wins.
  for (const std::wstring number : {L"0044 2079460958", L"555", L"12345", L"2345", L"999", L""}) {
    std::wstring fromIndex, fromWalk;
    EXPECT_EQ(index.Find(number, fromIndex), FindContactLinear(book, number, fromWalk));
    // The names are compared too, since a miss also fills one in.
    EXPECT_EQ(fromIndex, fromWalk);
  }
  std::wstring name;
  EXPECT_EQ(index.Find(L"0209460958", name), 1);
  EXPECT_EQ(name, L"Ann") << "the entry whose first slot ends its numbers is passed over";
  // 2345 is only the tail of Bob's 12345; a short number must match whole, so the search misses
  // and hands the number back as the name.
  EXPECT_EQ(index.Find(L"2345", name), -1);
  EXPECT_EQ(name, L"2345");
}

TEST(CallerIndex, AgreesWithTheWalkOnAGeneratedBook) {
  // A fixed seed gives the same book and queries on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const auto number = [&] {
    std::wstring n;
    const int length = 3 + static_cast<int>(random() % 10);
    // Only the digits 0 to 3 are used, which makes matches between short numbers likely; lengths
    // run from 3 to 12.
    for (int i = 0; i < length; ++i) n.push_back(static_cast<wchar_t>(L'0' + random() % 4));
    if (random() % 5 == 0) n.insert(0, L"+");
    if (random() % 5 == 0) n.insert(n.size() / 2, L"-");
    return n;
  };
  std::vector<CONTACT_RECORD> book;
  for (int c = 0; c < 300; ++c) {
    std::vector<CONTACT_NUMBER> numbers;
    const int count = 1 + static_cast<int>(random() % 5);
    // Slots run from -1 to 4, so some entries have their numbers cut short by a -1.
    for (int n = 0; n < count; ++n) numbers.push_back({static_cast<int>(random() % 6) - 1, number()});
    book.push_back(Contact(L"C" + std::to_wstring(c), numbers));
  }
  CCallerIndex index;
  index.Build(book);
  for (int i = 0; i < 2000; ++i) {
    const std::wstring wanted = number();
    std::wstring fromIndex, fromWalk;
    ASSERT_EQ(index.Find(wanted, fromIndex), FindContactLinear(book, wanted, fromWalk));
    ASSERT_EQ(fromIndex, fromWalk);
  }
}

TEST(CallGroups, GroupsByNameKeepingTenIndexesAndSummingEveryValue) {
  std::vector<CALL_RECORD> calls;
  for (int i = 0; i < 12; ++i) calls.push_back({L"5550001", L"", 1});
  // The other caller lands at position 3, so Ann's calls sit at 0, 1, 2 and then 4 to 12.
  calls.insert(calls.begin() + 3, {L"5550002", L"", 40});
  const auto groups = GroupCalls(calls, [](const std::wstring& n) { return n == L"5550001" ? L"Ann" : n; });
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].name, L"Ann");
  // Twelve calls leave only ten indexes, while the total still adds up all twelve values of 1.
  EXPECT_EQ(groups[0].count, 10);
  EXPECT_EQ(groups[0].total, 12);
  EXPECT_EQ(groups[0].index[2], 2);
  EXPECT_EQ(groups[0].index[3], 4) << "the indexes skip the other caller's call";
  EXPECT_EQ(groups[1].name, L"5550002");
  EXPECT_EQ(groups[1].count, 1);
  EXPECT_EQ(groups[1].index[0], 3);
  EXPECT_EQ(groups[1].total, 40);
}

}  // namespace
