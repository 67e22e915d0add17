// The keyboard's layouts: which layout a language gets, the cycle, and the key geometry the
// taps are matched against.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include <layout.h>

namespace vemo::sip {
namespace {

TEST(SipLayout, LanguageChoosesItsLayoutAndOthersGetEnglish) {
  const struct {
    int language;
    SipLayout layout;
  } cases[] = {
      {0, SipLayout::kEnglish},  {1, SipLayout::kChinese},  {4, SipLayout::kRussian},
      {16, SipLayout::kHebrew},  {2, SipLayout::kEnglish},  {3, SipLayout::kEnglish},
      {22, SipLayout::kEnglish}, {-1, SipLayout::kEnglish}, {1000, SipLayout::kEnglish},
  };
  // Languages without a layout of their own and numbers outside the range, such as -1 and 1000,
  // both fall back to English.
  for (const auto& c : cases) EXPECT_EQ(LayoutForLanguage(c.language), c.layout) << "language " << c.language;
}

// Coming back to English is not enough by itself: a cycle of only two layouts would also be back
// after four steps, but would leave two entries in the set. Both checks together prove one cycle
// through all layouts.
TEST(SipLayout, NextVisitsEveryLayoutOnceAndComesBack) {
  std::set<SipLayout> seen;
  SipLayout layout = SipLayout::kEnglish;
  for (int i = 0; i < kSipLayoutCount; ++i) {
    seen.insert(layout);
    layout = NextLayout(layout);
  }
  EXPECT_EQ(layout, SipLayout::kEnglish);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kSipLayoutCount));
  EXPECT_EQ(NextLayout(SipLayout::kEnglish), SipLayout::kRussian);
}

// Keeps duplicates and key order, so a letter that sits on two keys is counted twice by the
// caller.
std::wstring CharsOf(SipLayout layout) {
  std::wstring chars;
  for (const SipKey& key : KeysOf(layout)) {
    if (key.kind == SipKeyKind::kChar) chars.push_back(key.ch);
  }
  return chars;
}

// Both ends are included, and a first above last gives an empty string. The last character must be
// below the largest wchar_t, or the loop could not end.
std::wstring Range(wchar_t first, wchar_t last) {
  std::wstring out;
  for (wchar_t c = first; c <= last; ++c) out.push_back(c);
  return out;
}

TEST(SipLayout, EveryLetterOfTheAlphabetHasItsKey) {
  const struct {
    SipLayout layout;
    std::wstring letters;
  } cases[] = {
      {SipLayout::kEnglish, Range(L'a', L'z')},
      {SipLayout::kChinese, Range(L'a', L'z')},
      {SipLayout::kRussian, Range(0x0430, 0x044F) + L"\u0451"},  // а..я, ё
      {SipLayout::kHebrew, Range(0x05D0, 0x05EA)},               // alef..tav with the final forms
  };
  for (const auto& c : cases) {
    const std::wstring chars = CharsOf(c.layout);
    for (wchar_t letter : c.letters) {
      // Exactly one key per letter: 0 means it cannot be typed, 2 that it is on the layout twice.
      // The Hebrew range holds 27 codes, 22 letters and 5 final forms.
      EXPECT_EQ(std::count(chars.begin(), chars.end(), letter), 1)
          << "layout " << static_cast<int>(c.layout) << " letter U+" << std::hex << static_cast<int>(letter);
    }
  }
}

TEST(SipLayout, KeysLieInsideTheWindowWithoutOverlapAndAreFoundAtTheirCentre) {
  for (int l = 0; l < kSipLayoutCount; ++l) {
    // The cast relies on the layouts being numbered from 0 without gaps.
    const SipLayout layout = static_cast<SipLayout>(l);
    const std::vector<SipKey> keys = KeysOf(layout);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const RECT& r = keys[i].rect;
      EXPECT_GE(r.left, 0);
      EXPECT_LE(r.right, kSipWidth);
      EXPECT_GE(r.top, kCandidateRowHeight) << "keys stay below the candidate row";
      EXPECT_LE(r.bottom, kSipHeight);
      EXPECT_GT(r.right - r.left, 20) << "a key must be big enough for a finger";
      const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      // KeyAt returns a pointer into the vector it was given. Comparing addresses shows that this
      // very key was hit, and not another one covering its centre.
      EXPECT_EQ(KeyAt(keys, centre), &keys[i]) << "layout " << l << " key " << i;
    }
    for (SipKeyKind kind :
         {SipKeyKind::kBack, SipKeyKind::kEnter, SipKeyKind::kSpace, SipKeyKind::kNextLayout, SipKeyKind::kHide}) {
      EXPECT_NE(FindKey(keys, kind), nullptr) << "layout " << l << " kind " << static_cast<int>(kind);
    }
    // The shift key and HasShift are separate statements about a layout and must agree.
    EXPECT_EQ(FindKey(keys, SipKeyKind::kShift) != nullptr, HasShift(layout)) << "layout " << l;
    // The candidate row has no keys, so a tap there must find none and be matched against the
    // candidate cells instead.
    EXPECT_EQ(KeyAt(keys, POINT{kSipWidth / 2, kCandidateRowHeight / 2}), nullptr);
    // The height is the first row below the window, so a key that reaches the bottom must not
    // include its lower edge.
    EXPECT_EQ(KeyAt(keys, POINT{kSipWidth / 2, kSipHeight}), nullptr);
  }
}

// а..я lie 0x20 above their capitals but ё lies 0x50 above its own, so one offset does not serve
// both. Digits, punctuation, Hebrew and letters that are already capitals come back unchanged.
TEST(SipLayout, ShiftGivesCapitalsOfLatinAndCyrillicOnly) {
  const struct {
    wchar_t in, out;
  } cases[] = {
      {L'a', L'A'},
      {L'z', L'Z'},
      {0x0430, 0x0410} /* а */,
      {0x044F, 0x042F} /* я */,
      {0x0451, 0x0401} /* ё */,
      {0x0436, 0x0416} /* ж */,
      {L'1', L'1'},
      {L',', L','},
      {0x05D0, 0x05D0} /* alef */,
      {L'A', L'A'},
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftedChar(c.in), c.out) << std::hex << static_cast<int>(c.in);
}

TEST(SipLayout, CandidateRowCellsDoNotOverlapAndFitTheWidth) {
  // Walks the row from left to right: composition, page back, the cells, page forward. Each part
  // may touch the one before it, since the right edge of a rectangle is not part of it.
  RECT previous = PagePreviousRect();
  EXPECT_GE(previous.left, CompositionRect().right);
  for (int cell = 0; cell < kCandidateCells; ++cell) {
    const RECT r = CandidateRect(cell);
    EXPECT_GE(r.left, previous.right) << cell;
    EXPECT_GT(r.right, r.left);
    EXPECT_EQ(r.bottom, kCandidateRowHeight);
    previous = r;
  }
  EXPECT_LE(previous.right, PageNextRect().left);
  EXPECT_EQ(PageNextRect().right, kSipWidth);
}

}  // namespace
}  // namespace vemo::sip
