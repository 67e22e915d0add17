// What an edit shows: the parent's colours, the selection, right-to-left and Chinese text where
// their glyphs belong.
#include <algorithm>
#include <string>
#include <string_view>

#include "edit_fixture.h"

namespace vemo::controls::testing {
namespace {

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

enum class Side { kLeft, kCentre, kRight };

// Expects the ink columns [first, last] of an edit at `box` against the side's end of its text box,
// or around its middle, and clear of the other end.
void ExpectInkAt(Side side, RECT box, int first, int last) {
  ASSERT_GE(first, 0) << "the text was drawn";
  const int left = box.left + 2, right = box.right - 2;  // the edit's margins
  const int slack = 10;                                  // side bearings and the caret's room
  const bool at_left = first < left + slack;
  const bool at_right = last >= right - slack;
  const std::string where = "ink from " + std::to_string(first) + " to " + std::to_string(last) + " in " +
                            std::to_string(left) + ".." + std::to_string(right);
  switch (side) {
    case Side::kLeft: EXPECT_TRUE(at_left && !at_right) << where; break;
    case Side::kRight: EXPECT_TRUE(at_right && !at_left) << where; break;
    case Side::kCentre:
      EXPECT_FALSE(at_left || at_right) << where;
      EXPECT_NEAR((first + last) / 2, (left + right) / 2, 3) << where;
      break;
  }
}

struct Alignment {
  const char* name;
  DWORD style;
  Side side;
};

constexpr Alignment kAlignments[] = {
    {"ES_LEFT", ES_LEFT, Side::kLeft}, {"ES_CENTER", ES_CENTER, Side::kCentre}, {"ES_RIGHT", ES_RIGHT, Side::kRight}};

struct Script {
  const char* name;
  const wchar_t* text;
  bool rtl;
};

constexpr Script kScripts[] = {{"Latin", L"abcd", false}, {"Hebrew", L"שלום עולם", true}};

// Taps at the side a line starts reading from, then past the side where it ends, and expects the
// caret before its first character and after its last: the tap finds the characters where they
// were drawn. The taps stay inside the edit even when the ink reaches its edge.
void ExpectTapsFollowTheInk(HWND edit, RECT box, int y, int first, int last, bool rtl, int line_start, int line_end) {
  const int before_last = last - 1, after_first = first + 1;
  const int past_left = std::max(first - 3, static_cast<int>(box.left) + 1);
  const int past_right = std::min(last + 3, static_cast<int>(box.right) - 2);
  Tap(rtl ? before_last : after_first, y);
  EXPECT_EQ(SelOf(edit), std::pair(line_start, line_start)) << "a tap where the reading begins";
  Tap(rtl ? past_left : past_right, y);
  EXPECT_EQ(SelOf(edit), std::pair(line_end, line_end)) << "a tap past where the reading ends";
}

// The style's alignment is where the text goes, in any direction; only the order of characters
// inside a right-to-left line runs from the right.
TEST_F(EditTest, AlignmentPlacesTheTextWhateverItsDirection) {
  for (const Alignment& a : kAlignments) {
    for (const Script& s : kScripts) {
      SCOPED_TRACE(std::string(a.name) + ", " + s.name);
      InChild([a, s] {
        Seen().edit_brush = CreateSolidBrush(kWhite);
        const EditWindow w = MakeEdit(a.style, s.text, kBox);
        const auto [first, last] = InkColumns(w.parent, kBox, kWhite);
        ExpectInkAt(a.side, kBox, first, last);
        const int length = static_cast<int>(std::wstring_view(s.text).size());
        ExpectTapsFollowTheInk(w.edit, kBox, 40, first, last, s.rtl, 0, length);
      });
    }
  }
}

// The height of a line in the edit's font: lines of a multi-line edit are this far apart.
int LineHeightOf(HWND edit) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(edit, WM_GETFONT, 0, 0)));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  return metrics.tmHeight;
}

constexpr RECT kTall{20, 20, 320, 100};

// In a multi-line edit each paragraph has its own direction, yet all follow the one alignment.
TEST_F(EditTest, ParagraphsOfBothDirectionsShareTheAlignment) {
  for (const Alignment& a : kAlignments) {
    SCOPED_TRACE(a.name);
    InChild([a] {
      Seen().edit_brush = CreateSolidBrush(kWhite);
      const EditWindow w = MakeEdit(ES_MULTILINE | a.style, L"abcd\r\nשלום עולם", kTall);
      const int height = LineHeightOf(w.edit);
      ASSERT_GT(height, 20);
      const int top = kTall.top + 2;
      const RECT latin_row{kTall.left, top, kTall.right, top + height};
      const RECT hebrew_row{kTall.left, top + height, kTall.right, top + 2 * height};
      const auto [latin_first, latin_last] = InkColumns(w.parent, latin_row, kWhite);
      const auto [hebrew_first, hebrew_last] = InkColumns(w.parent, hebrew_row, kWhite);
      {
        SCOPED_TRACE("Latin line");
        ExpectInkAt(a.side, kTall, latin_first, latin_last);
        ExpectTapsFollowTheInk(w.edit, kTall, top + height / 2, latin_first, latin_last, false, 0, 4);
      }
      {
        SCOPED_TRACE("Hebrew line");
        ExpectInkAt(a.side, kTall, hebrew_first, hebrew_last);
        ExpectTapsFollowTheInk(w.edit, kTall, top + height + height / 2, hebrew_first, hebrew_last, true, 6, 15);
      }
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
