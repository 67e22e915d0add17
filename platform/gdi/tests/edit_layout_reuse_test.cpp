// A layout made after a change takes over the paragraphs the change left alone. Whatever it took
// over, it must answer every question as a layout made afresh from the same text; and each
// paragraph must come out as it would inside the whole text: the direction of a paragraph without
// strong characters and the shaping after a line break depend on its neighbours.
#include <gtest/gtest.h>

#include <gdi/edit_layout.h>

#include <memory>
#include <string>

#include "canvas.h"

namespace {

using vemo::gdi::EditLayout;

// Asks both layouts the same questions, by line and by character index. A failed ASSERT leaves
// only this helper, so the calling test goes on to its next case.
void ExpectSameAnswers(const EditLayout& got, const EditLayout& fresh) {
  // Length and line count must agree first, since the loops below take their bounds from the fresh
  // layout and use them on both.
  ASSERT_EQ(got.TextLength(), fresh.TextLength());
  ASSERT_EQ(got.LineCount(), fresh.LineCount());
  for (int line = 0; line < fresh.LineCount(); ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(got.LineStart(line), fresh.LineStart(line));
    EXPECT_EQ(got.LineEnd(line), fresh.LineEnd(line));
    EXPECT_EQ(got.LineWidth(line), fresh.LineWidth(line));
    EXPECT_EQ(got.LineIsRightToLeft(line), fresh.LineIsRightToLeft(line));
    // Hits start and end about ten pixels outside the line, so the clamping at both edges is
    // compared as well.
    for (int x = -10; x < fresh.LineWidth(line) + 10; x += 5)
      EXPECT_EQ(got.IndexAt(line, x), fresh.IndexAt(line, x)) << x;
  }
  // Runs from one before the text to one past its end, so out-of-range indices must be treated
  // alike too.
  for (int i = -1; i <= fresh.TextLength() + 1; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.LineOf(i), fresh.LineOf(i));
    EXPECT_EQ(got.CaretX(i), fresh.CaretX(i));
    EXPECT_EQ(got.NextCaretIndex(i, true), fresh.NextCaretIndex(i, true));
    EXPECT_EQ(got.NextCaretIndex(i, false), fresh.NextCaretIndex(i, false));
    EXPECT_EQ(got.SnapToCaretIndex(i), fresh.SnapToCaretIndex(i));
  }
}

TEST(EditLayoutReuse, ALayoutMadeFromTheOneBeforeAnswersAsOneMadeAfresh) {
  struct Case {
    const char* name;
    std::wstring before;
    std::wstring after;
    // 0 leaves wrapping off, so lines end only at breaks.
    int wrap_width;
  };
  // The first paragraph with its break is 8 characters long, so the substr(10) below also cuts
  // "mc" from the second and leaves "u ready" as the first paragraph.
  const std::wstring log = L"boot 1\r\nmcu ready\r\nradio on 87.5\r\n";
  // "the quick" is 9 characters, so the edited case continues "the slow" with " brown fox" and
  // changes only the second of two equal paragraphs.
  const std::wstring words = L"the quick brown fox jumps over the lazy dog and back again\r\n";
  const Case cases[] = {
      {"a line appended", log, log + L"volume 12\r\n", 0},
      {"the same line appended again", log + L"tick\r\ntick\r\n", log + L"tick\r\ntick\r\ntick\r\n", 0},
      {"typed in the middle of a paragraph", log, L"boot 1\r\nmcu is ready\r\nradio on 87.5\r\n", 0},
      {"a break splits a paragraph", log, L"boot 1\r\nmcu\r\n ready\r\nradio on 87.5\r\n", 0},
      {"a deleted break joins two", log, L"boot 1mcu ready\r\nradio on 87.5\r\n", 0},
      {"the oldest characters dropped", log, log.substr(10) + L"seek\r\n", 0},
      {"wrapped paragraphs", words + words, words + words + words, 120},
      {"a wrapped paragraph edited", words + words, words + L"the slow" + words.substr(9), 120},
      {"a neutral paragraph follows a Hebrew one, then a Latin one", L"שלום\r\n12!\r\nend", L"abc\r\n12!\r\nend", 0},
      {"leading neutral paragraphs follow the first strong one", L"!!\r\n12\r\nabc", L"!!\r\n12\r\nשלום", 0},
      {"Chinese and mixed paragraphs", L"中文输入法\r\nmixed 中文 text\r\n",
       L"中文输入法\r\nmixed 中文 text\r\n拼音\r\n", 0},
      {"a combining mark's paragraph becomes the first", L"a\r\n\u0301b\r\nc", L"\u0301b\r\nc", 0},
      {"breaks of every kind", L"a\rb\nc\u2029d", L"a\rb\nc\u2029d\r\ne\n", 0},
      {"emptied", log, L"", 0},
  };
  // Nothing is drawn here: the canvas only supplies a DC with a font selected to measure with, so
  // its size does not matter.
  Canvas c(10, 10);
  ScopedFont font(c.dc, -20, L"DejaVu Sans");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const EditLayout before(c.dc, k.before, k.wrap_width, false);
    // Differs from the fresh layout only in being handed the earlier one, so any difference in the
    // answers comes from what was taken over.
    const EditLayout got(c.dc, k.after, k.wrap_width, false, &before);
    const EditLayout fresh(c.dc, k.after, k.wrap_width, false);
    ExpectSameAnswers(got, fresh);
  }
}

TEST(EditLayoutReuse, NothingIsTakenOverFromAnotherFontOrWidth) {
  Canvas c(10, 10);
  const std::wstring text = L"the quick brown fox jumps over the lazy dog\r\nsecond line";
  // Declared outside the block so that the layout outlives the font it was made with.
  std::unique_ptr<EditLayout> small;
  {
    ScopedFont font(c.dc, -12, L"DejaVu Sans");
    small = std::make_unique<EditLayout>(c.dc, text, 0, false);
  }
  ScopedFont font(c.dc, -24, L"DejaVu Sans");
  // The text is identical but the font is twice the size, so paragraphs taken over would show up
  // as lines about half as wide.
  ExpectSameAnswers(EditLayout(c.dc, text, 0, false, small.get()), EditLayout(c.dc, text, 0, false));
  const EditLayout wide(c.dc, text, 400, false);
  // The same font and text, but wrapped at 150 instead of 400: kept line breaks would be in the
  // wrong places.
  ExpectSameAnswers(EditLayout(c.dc, text, 150, false, &wide), EditLayout(c.dc, text, 150, false));
  const EditLayout lines(c.dc, text, 0, false);
  // The text holds one break, so reusing the paragraphs of the earlier layout would give two lines
  // where a single-line layout must have one.
  const EditLayout single(c.dc, text, 0, true, &lines);
  EXPECT_EQ(single.LineCount(), 1) << "a single line is never made of paragraphs taken over";
}

TEST(EditLayoutReuse, ALayoutOutlivesTheFontCacheBeingEmptied) {
  Canvas c(10, 10);
  const std::wstring text = L"first line\r\nsecond line";
  std::unique_ptr<EditLayout> before;
  // Noted while the font is still selected, to be compared after the font is gone.
  int height = 0;
  {
    ScopedFont font(c.dc, -20, L"DejaVu Sans");
    before = std::make_unique<EditLayout>(c.dc, text, 0, false);
    height = before->LineHeight();
  }
  // More fonts than the engine keeps: it starts over, and a new font may be made where the old
  // one was.
  for (int size = 6; size < 400; ++size) {
    // Each pass selects a size not used before, 394 in all, and asks for its metrics so that the
    // font is put to use and not merely created.
    ScopedFont churn(c.dc, -size, L"DejaVu Sans");
    TEXTMETRIC metrics{};
    GetTextMetrics(c.dc, &metrics);
  }
  // The old layout must still answer from what it holds itself, though its font was deleted and
  // the cache has turned over.
  EXPECT_EQ(before->LineHeight(), height);
  ScopedFont other(c.dc, -12, L"DejaVu Sans");
  // The size is now 12 against 20, so nothing may be taken over, even if the new font happens to
  // sit at the old one's address.
  ExpectSameAnswers(EditLayout(c.dc, text, 0, false, before.get()), EditLayout(c.dc, text, 0, false));
}

TEST(EditLayoutReuse, ParagraphsRunAsTheyDoWithinTheWholeText) {
  struct Case {
    const char* name;
    const wchar_t* text;
    int line;
    bool rtl;
  };
  const Case cases[] = {
      {"digits after Hebrew run right to left", L"שלום\r\n12!", 1, true},
      {"digits after Latin run left to right", L"abc\r\n12!", 1, false},
      {"leading digits take the first strong character's direction", L"12!\r\nשלום", 0, true},
      {"a text without strong characters runs left to right", L"12!\r\n34", 1, false},
      {"the direction carries over several neutral paragraphs", L"שלום\r\n1\r\n\r\n2", 3, true},
  };
  Canvas c(10, 10);
  ScopedFont font(c.dc, -20, L"DejaVu Sans");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A paragraph of digits has no direction of its own. It takes that of the strong text before
    // it, or of the first strong character after it when none came before, or left to right when
    // there is none at all.
    EXPECT_EQ(EditLayout(c.dc, k.text, 0, false).LineIsRightToLeft(k.line), k.rtl);
  }
  // After a break a combining mark has nothing to stand on, as within any text: it adds no width
  // of its own to its line.
  const EditLayout marked(c.dc, L"a\r\n\u0301y", 0, false);
  const EditLayout plain(c.dc, L"a\r\ny", 0, false);
  EXPECT_EQ(marked.LineWidth(1), plain.LineWidth(1));
}

}  // namespace
