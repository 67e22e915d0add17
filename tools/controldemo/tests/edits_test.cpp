// The edits as they reach the screen: text in each script on white fields, wrapped in the
// multi-line one.
#include <gtest/gtest.h>
#include <win/queue.h>
#include <win/window.h>

#include "demo_fixture.h"
#include "shot_checks.h"

namespace vemo::controldemo::testing {
namespace {

Box RightPart(const Box& b, int fraction) { return Box{b.right - b.Width() / fraction, b.top, b.right, b.bottom}; }

TEST_F(DemoOnScreen, EditsShowTheirTextOnWhiteFields) {
  struct Field {
    const char* name;
    Box box;
  };
  const Field fields[] = {
      {"Latin", kEditLatin}, {"Hebrew", kEditHebrew}, {"Chinese", kEditChinese}, {"multi-line", kEditMulti}};
  for (const Field& field : fields) {
    const Box inside = Inside(field.box);
    EXPECT_GT(CountIn(shot_, inside, IsDark), 30) << field.name << " edit shows no text";
    EXPECT_EQ(shot_.At(inside.right - 1, inside.bottom - 1), kFieldBack) << field.name << " edit is not white";
  }
  // A left-aligned line leaves the right end of its field empty.
  EXPECT_EQ(CountIn(shot_, RightPart(Inside(kEditLatin), 3), IsDark), 0);
  EXPECT_EQ(CountIn(shot_, RightPart(Inside(kEditChinese), 3), IsDark), 0);
  // The right-aligned Hebrew line stands against the right end of its field, not mirrored to the left.
  EXPECT_GT(CountIn(shot_, Box{Inside(kEditHebrew).right - 10, kEditHebrew.top, kEditHebrew.right, kEditHebrew.bottom},
                    IsDark),
            0)
      << "the Hebrew text does not reach the right end of its field";
  EXPECT_EQ(CountIn(shot_, LeftPart(Inside(kEditHebrew), 3), IsDark), 0);
  // The multi-line edit wraps its first paragraph: ink on at least three lines of text.
  int inked_rows = 0;
  for (int y = kEditMulti.top + 2; y < kEditMulti.bottom - 2; ++y) {
    inked_rows += CountIn(shot_, Box{kEditMulti.left + 2, y, kEditMulti.right - 2, y + 1}, IsDark) > 0 ? 1 : 0;
  }
  EXPECT_GT(inked_rows, 30) << "the multi-line edit shows fewer than three lines";
}

TEST_F(DemoOnScreen, TappedEditTakesTheKeysTypedAtItsEnd) {
  const HWND latin = InSession([&] { return GetDlgItem(dialog_, kIdEditLatin); });
  ASSERT_NE(latin, nullptr);
  const auto length = [latin] { return InSession([latin] { return SendMessage(latin, WM_GETTEXTLENGTH, 0, 0); }); };
  const LRESULT before = length();
  const Box tail{kEditLatin.left + kEditLatin.Width() / 2, kEditLatin.top + 2, kEditLatin.right - 2,
                 kEditLatin.bottom - 2};
  ASSERT_EQ(CountIn(shot_, tail, IsDark), 0);

  // A tap right of the text puts the caret at its end.
  ASSERT_TRUE(TapAndSettle({kEditLatin.right - 10, (kEditLatin.top + kEditLatin.bottom) / 2}));
  ASSERT_TRUE(TypeAndSettle("mmmmmmmmmm"));
  EXPECT_EQ(length(), before + 10);
  EXPECT_GT(CountIn(shot_, tail, IsDark), 30) << "the typed text does not show after the old one";
}

}  // namespace
}  // namespace vemo::controldemo::testing
