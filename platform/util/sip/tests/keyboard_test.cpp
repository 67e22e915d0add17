// What taps on the keyboard type: shift, the edit keys, layout switching and pinyin composition
// with the dictionary engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <keyboard.h>
#include <support/temp_file.h>
#include <win/messages.h>

namespace vemo::sip {
namespace {

// Stands in for the program that receives the typing. Characters and virtual keys go to separate
// lists, so a test can check the order within each list but not between the two. Back is only
// recorded as a key and takes nothing out of text.
class RecordingSink : public SipSink {
 public:
  void TypeChar(wchar_t ch) override { text.push_back(ch); }
  void TypeKey(UINT vk) override { keys.push_back(vk); }
  std::wstring text;
  std::vector<UINT> keys;
};

// Gives each test a new keyboard with an empty sink and its own user dictionary file, so what the
// engine learns in one test cannot change the ranking in another.
class SipKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto pinyin = PinyinComposer::Open(SystemDictionaryPath(), userDictionary_.String());
    // A fatal failure here makes gtest skip the test body, so no test runs with a null keyboard_.
    ASSERT_NE(pinyin, nullptr) << "the pinyin dictionary " << SystemDictionaryPath() << " did not open";
    keyboard_ = std::make_unique<SipKeyboard>(std::move(pinyin));
  }

  // Presses a key of the current layout; letters by character, others by kind. Goes through the
  // key's position, as a tap does.
  SipKeyboard::Result Press(SipKeyKind kind, wchar_t ch = 0) {
    const SipKey* key = FindKey(keyboard_->keys(), kind, ch);
    // A fatal assertion cannot be used in a function that returns a value. The missing key is
    // recorded as a failure here and the press then counts as kNothing, so a test that expects
    // kNothing still fails when the key is absent.
    EXPECT_NE(key, nullptr) << "no key " << static_cast<int>(kind) << " U+" << std::hex << static_cast<int>(ch);
    if (!key) return SipKeyboard::Result::kNothing;
    // The rectangle is read before Tap runs, so the key pointer is no longer needed if the tap
    // changes the layout.
    return keyboard_->Tap(POINT{(key->rect.left + key->rect.right) / 2, (key->rect.top + key->rect.bottom) / 2}, sink_);
  }
  // Letters are looked up by the character of the unshifted key, so a test passes "b" even where
  // shift will turn it into "B".
  void Type(const std::wstring& letters) {
    for (wchar_t ch : letters) Press(SipKeyKind::kChar, ch);
  }
  // The cell of a candidate on the current page, -1 when it is not shown.
  int CellOf(const std::wstring& candidate) const {
    // The index counts from the start of the page now shown and goes stale with the next key, tap
    // or page change. Callers check for -1 before passing it to TapCell.
    const auto shown = keyboard_->VisibleCandidates();
    const auto it = std::find(shown.begin(), shown.end(), candidate);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
  }
  // Taps the place of the cell whether or not a candidate is shown there, which lets a test tap an
  // empty row.
  SipKeyboard::Result TapCell(int cell) {
    const RECT r = CandidateRect(cell);
    return keyboard_->Tap(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, sink_);
  }

  // Members are destroyed in reverse order of declaration, so this one must stay above keyboard_.
  vemo::test::TempFile userDictionary_{"sip_user", ".dat"};  // outlives the keyboard, which saves to it
  std::unique_ptr<SipKeyboard> keyboard_;
  RecordingSink sink_;
};

TEST_F(SipKeyboardTest, ShiftCapitalisesTheNextLetterOnly) {
  Type(L"a");
  EXPECT_EQ(Press(SipKeyKind::kShift), SipKeyboard::Result::kRedraw);
  EXPECT_TRUE(keyboard_->shift());
  Type(L"bc");
  Press(SipKeyKind::kShift);
  Press(SipKeyKind::kShift);  // on and off again
  Type(L"d1");
  Press(SipKeyKind::kShift);
  Type(L"1");  // a digit has no capital but still uses up the shift
  Type(L"e");
  // Traced: "a" is plain, shift gives "B" and then "c" is small again, the double press leaves
  // "d1" alone, the third shift is spent on "1", and "e" comes out small.
  EXPECT_EQ(sink_.text, L"aBcd11e");
  EXPECT_FALSE(keyboard_->shift());
}

TEST_F(SipKeyboardTest, RussianShiftAndLettersAreCyrillic) {
  keyboard_->SetLayout(SipLayout::kRussian);
  Press(SipKeyKind::kShift);
  // ё lies outside the run а..я in Unicode, so its capital needs a rule of its own; ж and я then
  // show that the shift was used up.
  Type(L"ё");
  Type(L"жя");
  EXPECT_EQ(sink_.text, L"Ёжя");
}

TEST_F(SipKeyboardTest, HebrewTypesItsLettersAndHasNoShift) {
  keyboard_->SetLayout(SipLayout::kHebrew);
  EXPECT_EQ(FindKey(keyboard_->keys(), SipKeyKind::kShift), nullptr);
  Type(L"שלום");
  // The string is in typing order, whatever way it is displayed. It ends in the final form of mem,
  // which has its own key.
  EXPECT_EQ(sink_.text, L"שלום");
}

TEST_F(SipKeyboardTest, BackAndEnterGoAsKeysAndSpaceAsACharacter) {
  Type(L"a");
  Press(SipKeyKind::kBack);
  Press(SipKeyKind::kSpace);
  Press(SipKeyKind::kEnter);
  EXPECT_EQ(sink_.text, L"a ");
  EXPECT_EQ(sink_.keys, (std::vector<UINT>{VK_BACK, VK_RETURN}));
}

TEST_F(SipKeyboardTest, LayoutKeyCyclesAndForgetsShiftAndHideAsksToHide) {
  Press(SipKeyKind::kShift);
  // The cycle as seen from English, where a new keyboard starts; the fourth press comes back to
  // it.
  const SipLayout order[] = {SipLayout::kRussian, SipLayout::kHebrew, SipLayout::kChinese, SipLayout::kEnglish};
  for (SipLayout expected : order) {
    EXPECT_EQ(Press(SipKeyKind::kNextLayout), SipKeyboard::Result::kRedraw);
    EXPECT_EQ(keyboard_->layout(), expected);
    // Shift was on only before the first switch, so the first round proves that it is dropped and
    // the later ones that it stays off.
    EXPECT_FALSE(keyboard_->shift());
  }
  // The keyboard does not hide itself: it reports the wish to its caller and sends nothing to the
  // sink.
  EXPECT_EQ(Press(SipKeyKind::kHide), SipKeyboard::Result::kHide);
  EXPECT_TRUE(sink_.text.empty());
  EXPECT_TRUE(sink_.keys.empty());
}

TEST_F(SipKeyboardTest, WithoutThePinyinEngineChineseIsLeftOut) {
  SipKeyboard keyboard(nullptr);
  keyboard.SetLayout(SipLayout::kChinese);
  EXPECT_EQ(keyboard.layout(), SipLayout::kEnglish);
  keyboard.SetLayout(SipLayout::kHebrew);
  // Chinese would follow Hebrew in the cycle; without an engine the step passes over it to
  // English.
  keyboard.NextLayout();
  EXPECT_EQ(keyboard.layout(), SipLayout::kEnglish);
}

// ---- pinyin ------------------------------------------------------------------------------------

TEST_F(SipKeyboardTest, SpelledSyllablesOfferTheirCharactersAndATapTypesOne) {
  const struct {
    std::wstring spelling;
    std::wstring character;
  } cases[] = {{L"ni", L"你"}, {L"zhong", L"中"}};
  keyboard_->SetLayout(SipLayout::kChinese);
  for (const auto& c : cases) {
    // Only the sink is cleared. The keyboard is kept, so the second spelling also shows that the
    // first left nothing behind.
    sink_.text.clear();
    Type(c.spelling);
    EXPECT_EQ(keyboard_->Composition(), c.spelling);
    EXPECT_TRUE(sink_.text.empty()) << "letters wait in the composition";
    const int cell = CellOf(c.character);
    ASSERT_GE(cell, 0) << "no candidate for the spelling";
    EXPECT_EQ(TapCell(cell), SipKeyboard::Result::kRedraw);
    EXPECT_EQ(sink_.text, c.character);
    EXPECT_TRUE(keyboard_->Composition().empty());
    EXPECT_TRUE(keyboard_->VisibleCandidates().empty());
  }
}

// A choice that covers only the first syllable of "nihao" is held in the composition in front of
// the letters still open. Text reaches the sink once every syllable has its character.
TEST_F(SipKeyboardTest, ChoosingPartOfAPhraseKeepsComposingTheRest) {
  keyboard_->SetLayout(SipLayout::kChinese);
  Type(L"nihao");
  ASSERT_GE(CellOf(L"你"), 0);
  TapCell(CellOf(L"你"));
  EXPECT_TRUE(sink_.text.empty());
  EXPECT_EQ(keyboard_->Composition(), L"你hao");
  // The first candidate is always the whole phrase with what was chosen so far.
  ASSERT_FALSE(keyboard_->VisibleCandidates().empty());
  EXPECT_EQ(keyboard_->VisibleCandidates().front(), L"你好");
  TapCell(0);
  EXPECT_EQ(sink_.text, L"你好");
}

TEST_F(SipKeyboardTest, EditKeysWorkOnTheCompositionWhileSpelling) {
  keyboard_->SetLayout(SipLayout::kChinese);
  // The x begins a second syllable, so Back must remove that one letter and leave "zhong" whole.
  Type(L"zhongx");
  Press(SipKeyKind::kBack);
  EXPECT_EQ(keyboard_->Composition(), L"zhong");
  EXPECT_TRUE(sink_.keys.empty()) << "Back inside the composition is not sent on";
  Press(SipKeyKind::kSpace);  // takes the engine's best writing
  // Which writing ranks first is up to the dictionary, so the test keeps whatever was typed and
  // measures the later text from there.
  const std::wstring best = sink_.text;
  EXPECT_FALSE(best.empty());
  EXPECT_TRUE(keyboard_->Composition().empty());
  Type(L"ni");
  Press(SipKeyKind::kEnter);  // keeps the letters as they are
  EXPECT_EQ(sink_.text, best + L"ni");
  Type(L"ni");
  Press(SipKeyKind::kChar, L'\u3002');  // punctuation ends the composition first
  // The offset skips the first writing and the two letters of "ni". What remains is the first
  // candidate for the second "ni", followed by the full stop that ended it.
  EXPECT_EQ(sink_.text.substr(best.size() + 2), L"你\u3002");
  Press(SipKeyKind::kBack);
  Press(SipKeyKind::kEnter);
  EXPECT_EQ(sink_.keys, (std::vector<UINT>{VK_BACK, VK_RETURN})) << "with nothing spelled they are keys again";
}

TEST_F(SipKeyboardTest, LettersNoSyllableStartsWithAreRefused) {
  keyboard_->SetLayout(SipLayout::kChinese);
  EXPECT_EQ(Press(SipKeyKind::kChar, L'i'), SipKeyboard::Result::kNothing);
  EXPECT_TRUE(keyboard_->Composition().empty());
  // z and h are taken, v is refused, and the refusal leaves the letters before it in place.
  Type(L"zhv");
  EXPECT_EQ(keyboard_->Composition(), L"zh");
}

TEST_F(SipKeyboardTest, CandidatePagesMoveWithinTheListOnly) {
  keyboard_->SetLayout(SipLayout::kChinese);
  EXPECT_FALSE(keyboard_->CanPage(1)) << "nothing to page before spelling";
  // A syllable with more characters than one page holds; the test needs a full first page and
  // something on the second.
  Type(L"shi");
  const auto first = keyboard_->VisibleCandidates();
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kCandidateCells));
  EXPECT_EQ(keyboard_->Page(-1), SipKeyboard::Result::kNothing);
  EXPECT_EQ(keyboard_->Page(1), SipKeyboard::Result::kRedraw);
  const auto second = keyboard_->VisibleCandidates();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second.front(), first.front());
  // A tap on the second page types what that page shows.
  TapCell(0);
  // The cell number has to be offset by the page: cell 0 here must not type the first candidate of
  // the whole list.
  EXPECT_EQ(sink_.text, second.front());
}

TEST_F(SipKeyboardTest, SwitchingOrHidingDropsWhatIsBeingSpelled) {
  keyboard_->SetLayout(SipLayout::kChinese);
  Type(L"zhong");
  keyboard_->Reset();
  EXPECT_TRUE(keyboard_->Composition().empty());
  Type(L"ni");
  // Leaves Chinese and comes back, so that a spelling which survived the switch would show up
  // again.
  keyboard_->NextLayout();
  keyboard_->SetLayout(SipLayout::kChinese);
  EXPECT_TRUE(keyboard_->Composition().empty());
  // With no candidates, a tap on the candidate row must do nothing.
  EXPECT_EQ(TapCell(0), SipKeyboard::Result::kNothing);
  EXPECT_TRUE(sink_.text.empty());
}

}  // namespace
}  // namespace vemo::sip
