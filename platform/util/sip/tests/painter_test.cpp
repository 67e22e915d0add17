// What the keyboard draws: key caps on the background, captions on the caps, the shift shown
// when it is on, and the candidates while pinyin is being spelled.
#include <gdi/gdi.h>
#include <gtest/gtest.h>
#include <keyboard.h>
#include <painter.h>
#include <support/temp_file.h>
#include <unistd.h>

#include <filesystem>

namespace vemo::sip {
namespace {

// Pressing a key needs a sink, but these tests look only at pixels.
class IgnoringSink : public SipSink {
 public:
  void TypeChar(wchar_t) override {}
  void TypeKey(UINT) override {}
};

// A keyboard-sized drawing surface.
class Canvas {
 public:
  // The bitmap is made from dc_, so dc_ must stay declared before bitmap_: members are initialised
  // in the order of declaration, not of this list.
  Canvas() : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(dc_, kSipWidth, kSipHeight)) {
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Paint(const SipKeyboard& keyboard) { PaintKeyboard(dc_, keyboard); }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // Pixels of a rectangle that differ from a colour (a caption's strokes).
  int Differing(const RECT& r, COLORREF from) const {
    // The right and bottom edges are left out, as is usual for a RECT. A result of 0 means that
    // the whole area has the one colour.
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) count += At(x, y) != from ? 1 : 0;
    }
    return count;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// Cuts 3 pixels off each side, so that the gap and the edge of the cap are not counted as caption:
// {0, 0, 40, 30} becomes {3, 3, 37, 27}.
RECT Inner(const RECT& r) { return RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}; }

TEST(SipPainter, KeysAreCapsWithCaptionsOnTheBackground) {
  SipKeyboard keyboard(nullptr);
  Canvas canvas;
  canvas.Paint(keyboard);
  for (const SipKey& key : keyboard.keys()) {
    // The cap is drawn smaller than the rectangle that takes the taps. The corner pixel still
    // shows the background, while 3 pixels further in the cap has begun.
    EXPECT_EQ(canvas.At(key.rect.left, key.rect.top), kBackgroundColour) << "keys are apart";
    EXPECT_EQ(canvas.At(key.rect.left + 3, key.rect.top + 3), kKeyColour);
    EXPECT_GT(canvas.Differing(Inner(key.rect), kKeyColour), 0)
        << "key " << static_cast<int>(key.kind) << " has no caption";
  }
}

TEST(SipPainter, ShiftShowsWhileOnAndCapitalsReplaceTheCaptions) {
  SipKeyboard keyboard(nullptr);
  IgnoringSink sink;
  // Both pointers are read again after the press, so they rely on the key list staying in place
  // when only the shift changes.
  const SipKey* shift = FindKey(keyboard.keys(), SipKeyKind::kShift);
  const SipKey* q = FindKey(keyboard.keys(), SipKeyKind::kChar, L'q');
  ASSERT_TRUE(shift && q);
  Canvas before;
  before.Paint(keyboard);
  keyboard.PressKey(*shift, sink);
  // A second canvas keeps the first picture, so the two can be compared pixel by pixel.
  Canvas after;
  after.Paint(keyboard);
  EXPECT_EQ(before.At(shift->rect.left + 3, shift->rect.top + 3), kKeyColour);
  EXPECT_EQ(after.At(shift->rect.left + 3, shift->rect.top + 3), kActiveKeyColour);
  // Compares the whole key without knowing the shape of the letters; one changed pixel is enough.
  int changed = 0;
  for (int y = q->rect.top; y < q->rect.bottom; ++y) {
    for (int x = q->rect.left; x < q->rect.right; ++x) changed += before.At(x, y) != after.At(x, y) ? 1 : 0;
  }
  EXPECT_GT(changed, 0) << "the caption of q did not become Q";
}

TEST(SipPainter, CandidatesAppearWhileSpelling) {
  // Declared before the keyboard so that it is destroyed after it: the keyboard takes over the
  // composer that has this file open.
  const vemo::test::TempFile userDictionary("sip_paint", ".dat");
  auto pinyin = PinyinComposer::Open(SystemDictionaryPath(), userDictionary.String());
  ASSERT_NE(pinyin, nullptr);
  SipKeyboard keyboard(std::move(pinyin));
  keyboard.SetLayout(SipLayout::kChinese);
  Canvas idle;
  idle.Paint(keyboard);
  // An empty row is plain background, which makes any other colour found after spelling proof of a
  // drawn candidate.
  EXPECT_EQ(idle.Differing(CandidateRect(0), kCandidateRowColour), 0);
  EXPECT_EQ(idle.Differing(CompositionRect(), kCandidateRowColour), 0);
  IgnoringSink sink;
  keyboard.PressKey(*FindKey(keyboard.keys(), SipKeyKind::kChar, L'n'), sink);
  keyboard.PressKey(*FindKey(keyboard.keys(), SipKeyKind::kChar, L'i'), sink);
  Canvas spelling;
  spelling.Paint(keyboard);
  EXPECT_GT(spelling.Differing(CompositionRect(), kCandidateRowColour), 0);
  for (int cell = 0; cell < kCandidateCells; ++cell) {
    // "ni" has more candidates than there are cells, so every cell must be filled and the mark for
    // the next page drawn.
    EXPECT_GT(spelling.Differing(CandidateRect(cell), kCandidateRowColour), 0) << "cell " << cell;
  }
  EXPECT_GT(spelling.Differing(PageNextRect(), kCandidateRowColour), 0) << "more candidates than cells";
  EXPECT_EQ(spelling.Differing(PagePreviousRect(), kCandidateRowColour), 0) << "nothing before the first page";
}

}  // namespace
}  // namespace vemo::sip
