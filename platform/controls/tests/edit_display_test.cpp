// What an edit shows: the parent's colours, the selection, right-to-left and Chinese text where
// their glyphs belong.
#include "edit_fixture.h"

namespace vemo::controls::testing {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr RECT kBox{20, 20, 320, 60};

bool AnyPixel(HWND parent, RECT r, COLORREF colour) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (Shown(parent, x, y) == colour) return true;
    }
  }
  return false;
}

void Tap(int x, int y) {
  Mouse(WM_LBUTTONDOWN, x, y);
  Mouse(WM_LBUTTONUP, x, y);
}

struct Colours {
  const char* name;
  DWORD style;
  bool disabled;
  COLORREF background, text;
};

TEST_F(EditTest, ColoursComeFromTheParentAskedByTheEditsState) {
  const Colours cases[] = {
      {"editable: WM_CTLCOLOREDIT", 0, false, kBlue, kYellow},
      {"read-only: WM_CTLCOLORSTATIC", ES_READONLY, false, kRed, kWhite},
      {"disabled: WM_CTLCOLORSTATIC", 0, true, kRed, kWhite},
  };
  for (const Colours& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      Seen().edit_brush = CreateSolidBrush(kBlue);
      Seen().edit_text = kYellow;
      Seen().static_brush = CreateSolidBrush(kRed);
      Seen().static_text = kWhite;
      const EditWindow w = MakeEdit(c.style | (c.disabled ? WS_DISABLED : 0), L"HHHH", kBox);
      Pump();
      EXPECT_EQ(Shown(w.parent, kBox.left, kBox.top), c.background);
      EXPECT_EQ(Shown(w.parent, kBox.right - 1, kBox.bottom - 1), c.background);
      EXPECT_TRUE(AnyPixel(w.parent, kBox, c.text)) << "the text in the parent's colour";
      EXPECT_FALSE(AnyPixel(w.parent, kBox, c.background == kBlue ? kRed : kBlue)) << "the other brush unused";
    });
  }
}

TEST_F(EditTest, WithoutAnAnswerTheEditIsBlackOnWhite) {
  InChild([] {
    const EditWindow w = MakeEdit(0, L"HHHH", kBox);
    EXPECT_EQ(Shown(w.parent, kBox.right - 2, kBox.bottom - 2), kWhite);
    EXPECT_TRUE(AnyPixel(w.parent, kBox, RGB(0, 0, 0)));
  });
}

struct Script {
  const char* name;
  const wchar_t* text;
  DWORD style;
  bool at_right;  // the text sits against the right end of the box
};

TEST_F(EditTest, ParagraphsStartOnTheSideTheirScriptReadsFrom) {
  const Script cases[] = {
      {"Latin, left", L"abcd", ES_LEFT, false},
      {"Hebrew, left", L"שלום עולם", ES_LEFT, true},
      {"Latin, right", L"abcd", ES_RIGHT, true},
      {"Hebrew, right: mirrored like its reading", L"שלום עולם", ES_RIGHT, false},
  };
  for (const Script& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      Seen().edit_brush = CreateSolidBrush(kWhite);
      const EditWindow w = MakeEdit(c.style, c.text, kBox);
      const auto [first, last] = InkColumns(w.parent, kBox, kWhite);
      ASSERT_GE(first, 0) << "the text was drawn";
      const bool at_right = last > kBox.right - 12;
      const bool at_left = first < kBox.left + 12;
      EXPECT_NE(at_right, at_left);
      EXPECT_EQ(at_right, c.at_right) << "ink from " << first << " to " << last;
      const bool rtl = c.text[0] > 0x7F;
      Tap(rtl ? last - 1 : first + 1, 40);
      EXPECT_EQ(SelOf(w.edit), std::pair(0, 0)) << "the text begins at its reading side";
      Tap(rtl ? first - 3 : last + 3, 40);
      const int length = static_cast<int>(std::wstring_view(c.text).size());
      EXPECT_EQ(SelOf(w.edit), std::pair(length, length));
    });
  }
}

TEST_F(EditTest, ASelectionIsHighlightedWhereItsCharactersAre) {
  struct Case {
    const char* name;
    const wchar_t* text;
    bool on_right;  // the first two characters are drawn on the right half of the ink
  };
  for (const Case& c : {Case{"Latin", L"abcdefgh", false}, Case{"Hebrew", L"אבגדהוזח", true}}) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      Seen().edit_brush = CreateSolidBrush(kWhite);
      const EditWindow w = MakeEdit(0, c.text, kBox);
      const auto [first, last] = InkColumns(w.parent, kBox, kWhite);
      SetFocus(w.edit);
      Select(w.edit, 0, 2);
      Pump();
      const int middle = (first + last) / 2;
      const RECT left_half{first, kBox.top, middle, kBox.bottom};
      const RECT right_half{middle, kBox.top, last, kBox.bottom};
      EXPECT_EQ(AnyPixel(w.parent, right_half, kHighlight), c.on_right);
      EXPECT_EQ(AnyPixel(w.parent, left_half, kHighlight), !c.on_right);
      SetFocus(w.parent);
      Pump();
      EXPECT_FALSE(AnyPixel(w.parent, kBox, kHighlight)) << "without the focus the selection is hidden";
    });
  }
}

TEST_F(EditTest, ChineseTextIsDrawnAndEditedGlyphByGlyph) {
  InChild([] {
    Seen().edit_brush = CreateSolidBrush(kWhite);
    const EditWindow w = MakeEdit(0, L"中文输入", kBox);
    const auto [first, last] = InkColumns(w.parent, kBox, kWhite);
    ASSERT_GE(first, 0) << "the glyphs were drawn";
    const int width = last - first + 1;
    EXPECT_GT(width, 4 * 16) << "four wide glyphs, not boxes or nothing";
    EXPECT_LT(width, 4 * 30);
    const double advance = width / 4.0;
    Tap(first + static_cast<int>(2.2 * advance), 40);
    EXPECT_EQ(SelOf(w.edit), std::pair(2, 2));
    Chars(w.edit, L"法");
    EXPECT_EQ(TextOf(w.edit), L"中文法输入");
    Pump();
    const auto [first_after, last_after] = InkColumns(w.parent, kBox, kWhite);
    EXPECT_NEAR(last_after - first_after + 1, 5 * advance, advance / 2) << "the new glyph is shown";
  });
}

}  // namespace
}  // namespace vemo::controls::testing
