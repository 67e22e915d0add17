// The editing layout: caret positions that follow the glyphs in either direction, hits that find
// the caret position back, line breaks, wrapping and drawing a highlighted part of a line.
#include <gtest/gtest.h>

#include <gdi/edit_layout.h>

#include <string>

#include "canvas.h"

namespace {

using vemo::gdi::EditLayout;

// One script sample; rtl decides at which edge the caret is expected to start and which way it
// moves.
struct Direction {
  const char* name;
  const wchar_t* text;
  bool rtl;
};

TEST(EditLayout, CaretPositionsRunWithTheScriptAndHitsFindThemBack) {
  Canvas c(10, 10);
  ScopedFont font(c.dc, -24, L"DejaVu Sans");
  for (const Direction& d : {Direction{"Latin", L"caret", false}, Direction{"Hebrew", L"שלום", true},
                             Direction{"Chinese", L"中文输入", false}}) {
    SCOPED_TRACE(d.name);
    const EditLayout layout(c.dc, d.text, 0, true);
    // Counts wchar_t units, which is also how the layout counts its indices.
    const int length = static_cast<int>(std::wstring(d.text).size());
    ASSERT_EQ(layout.TextLength(), length);
    EXPECT_EQ(layout.LineIsRightToLeft(0), d.rtl);
    const int width = layout.LineWidth(0);
    // A loose lower bound, 25 pixels for "caret", that only catches glyphs without a sensible
    // width.
    EXPECT_GT(width, length * 5);
    // The caret starts at the reading side and ends at the other.
    EXPECT_EQ(layout.CaretX(0), d.rtl ? width : 0);
    EXPECT_EQ(layout.CaretX(length), d.rtl ? 0 : width);
    for (int i = 0; i < length; ++i) {
      const int here = layout.CaretX(i), next = layout.CaretX(i + 1);
      // Strict, so every character must move the caret; two indices at one x could not be told
      // apart by a hit.
      EXPECT_TRUE(d.rtl ? next < here : next > here) << i;
      EXPECT_EQ(layout.IndexAt(0, here), i) << "a hit on the caret finds it";
      // A quarter of the way to the next caret is still nearer to this one. With carets at 40 and
      // 28 in Hebrew the hit is at 37 and must give the first index.
      EXPECT_EQ(layout.IndexAt(0, (d.rtl ? here - (here - next) / 4 : here + (next - here) / 4)), i)
          << "a hit near the caret finds it";
    }
    // A hit outside the line goes to the text end on that side: left of a Hebrew line is its end,
    // not its start.
    EXPECT_EQ(layout.IndexAt(0, -50), d.rtl ? length : 0);
    EXPECT_EQ(layout.IndexAt(0, width + 50), d.rtl ? 0 : length);
  }
}

TEST(EditLayout, LineBreaksEndLinesAndAreOneStep) {
  Canvas c(10, 10);
  ScopedFont font(c.dc, -20, L"DejaVu Sans");
  // Ten characters: the breaks sit at 2 and 3, at 6, and at 8 and 9. A line's end excludes its
  // break, and the last break opens an empty fourth line at 10.
  const EditLayout layout(c.dc, L"ab\r\ncd\ne\r\n", 0, false);
  ASSERT_EQ(layout.LineCount(), 4);
  const int starts[] = {0, 4, 7, 10};
  const int ends[] = {2, 6, 8, 10};
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(layout.LineStart(line), starts[line]) << line;
    EXPECT_EQ(layout.LineEnd(line), ends[line]) << line;
  }
  EXPECT_EQ(layout.LineOf(2), 0) << "before the break: the end of its line";
  EXPECT_EQ(layout.LineOf(4), 1);
  EXPECT_EQ(layout.LineOf(10), 3);
  EXPECT_EQ(layout.NextCaretIndex(2, true), 4);
  EXPECT_EQ(layout.NextCaretIndex(4, false), 2);
  // Index 3 lies between the two characters of one break, where no caret may stand, so it snaps
  // back to 2.
  EXPECT_EQ(layout.SnapToCaretIndex(3), 2);
  EXPECT_EQ(layout.NextCaretIndex(10, true), 10) << "the end stays the end";
  EXPECT_EQ(layout.NextCaretIndex(0, false), 0);

  const EditLayout single(c.dc, L"ab\r\ncd", 0, true);
  EXPECT_EQ(single.LineCount(), 1) << "a single line keeps its breaks as characters";
  // Both break characters count here: two letters, the break and two letters make 6.
  EXPECT_EQ(single.LineEnd(0), 6);
}

TEST(EditLayout, WrappingKeepsLinesWithinTheWidth) {
  Canvas c(10, 10);
  ScopedFont font(c.dc, -20, L"DejaVu Sans");
  // The run of thirty x's has no space to wrap at, so a line has to break inside a word.
  const std::wstring text = L"the quick brown fox jumps over the lazy dog " + std::wstring(30, L'x');
  const EditLayout layout(c.dc, text, 150, false);
  ASSERT_GT(layout.LineCount(), 3);
  int next_start = 0;
  for (int line = 0; line < layout.LineCount(); ++line) {
    EXPECT_EQ(layout.LineStart(line), next_start) << "lines follow each other without a gap";
    // Wrapping consumes no characters, so a line's end is the next one's start. The width check
    // below steps back one caret from that end, which leaves a trailing space out of the measure.
    next_start = layout.LineEnd(line);
    // Trailing spaces may hang past the width; the ink does not.
    EXPECT_LE(layout.CaretX(layout.NextCaretIndex(layout.LineEnd(line), false)), 150) << line;
  }
  EXPECT_EQ(next_start, static_cast<int>(text.size()));
  EXPECT_GE(layout.LineHeight(), 20);
}

TEST(EditLayout, ASelectedPartIsDrawnOnItsBackgroundWhereItsGlyphsAre) {
  struct Case {
    const char* name;
    const wchar_t* text;
    bool selection_on_right;  // the first two characters
  };
  for (const Case& k : {Case{"Latin", L"HHHHHH", false}, Case{"Hebrew", L"אבגדהו", true}}) {
    SCOPED_TRACE(k.name);
    Canvas c(200, 40);
    ScopedFont font(c.dc, -24, L"DejaVu Sans");
    SetTextColor(c.dc, RGB(0, 0, 0));
    const EditLayout layout(c.dc, k.text, 0, true);
    layout.DrawLine(c.dc, 0, 10, 5, 0, 2, RGB(255, 255, 255), RGB(0, 0, 255));
    const int width = layout.LineWidth(0);
    // CaretX counts from the line's own left edge, so the drawing offset of 10 is added.
    const int split = 10 + layout.CaretX(2);  // where the selection ends
    // Two pixels on either side of the split are left out, so that blended edge pixels cannot blur
    // the result.
    const std::set<COLORREF> left = c.colours(RECT{10, 5, split - 2, 30});
    const std::set<COLORREF> right = c.colours(RECT{split + 2, 5, 10 + width, 30});
    EXPECT_EQ(right.count(RGB(0, 0, 255)) == 1, k.selection_on_right);
    EXPECT_EQ(left.count(RGB(0, 0, 255)) == 1, !k.selection_on_right);
    // Needs at least one pixel of pure black, so the unselected glyphs must really be drawn.
    EXPECT_EQ((k.selection_on_right ? left : right).count(RGB(0, 0, 0)), 1u) << "the rest in the text colour";
  }
}

}  // namespace
