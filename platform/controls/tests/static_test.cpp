// Statics: text drawn where its alignment puts it, on the parent's brush, in its font, and clicks
// when asked.
#include <controls/static.h>

#include "controls_fixture.h"

namespace vemo::controls::testing {
namespace {

class StaticTest : public ControlsTest {};

struct StaticAlignment {
  DWORD style;
  const char* name;
};

TEST_F(StaticTest, TextSitsWhereItsAlignmentSaysOnTheParentsBrushInItsColours) {
  for (const StaticAlignment& c :
       {StaticAlignment{SS_LEFT, "left"}, StaticAlignment{SS_CENTER, "centre"}, StaticAlignment{SS_RIGHT, "right"}}) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      // The brush is in place before the control exists, so the first paint already finds it.
      Log().static_brush = CreateSolidBrush(kBlue);
      const HWND parent = MakeParent();
      const RECT r{20, 20, 320, 60};
      MakeControl(parent, WC_STATIC, L"Text", c.style, 7, r);
      Pump();
      // Two opposite corners, just inside the rectangle and away from the text, show that the
      // brush fills the whole control and not only the area behind the letters.
      EXPECT_EQ(Shown(parent, 21, 21), kBlue);
      EXPECT_EQ(Shown(parent, 318, 58), kBlue);
      const auto [first, last] = InkColumns(parent, r, kBlue);
      ASSERT_GE(first, 0) << "the text was drawn";
      // The rectangle spans columns 20 to 320, so its centre is 170. Left and right text must come
      // within 20 px of its own edge, which leaves room for the font's side bearings.
      const int middle = (first + last) / 2;
      if (c.style == SS_LEFT) {
        EXPECT_LT(first, 40);
      } else if (c.style == SS_CENTER) {
        EXPECT_NEAR(middle, 170, 10);
      } else {
        EXPECT_GT(last, 300);
      }
    });
  }
}

TEST_F(StaticTest, WithoutABrushTheTextLiesOnWhatIsUnderIt) {
  InChild([] {
    const HWND parent = MakeParent();
    const RECT r{20, 20, 320, 60};
    MakeControl(parent, WC_STATIC, L"", SS_LEFT, 7, r);
    Pump();
    // The colour beneath is measured instead of assumed, and the text colour is then picked to
    // differ from it; text in the same colour would leave no ink to find.
    const COLORREF under = Shown(parent, 21, 21);
    Log().static_text = under == RGB(255, 255, 255) ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const HWND text = GetDlgItem(parent, 7);
    SetWindowText(text, L"Text");
    Pump();
    // The far corner must keep the measured colour after the text is drawn, so the static has not
    // painted a background of its own.
    EXPECT_EQ(Shown(parent, 318, 58), under);
    EXPECT_GE(InkColumns(parent, r, under).first, 0);
  });
}

// The height of the ink in a rectangle of the parent: the first and last rows holding a pixel
// other than the background.
int InkHeight(HWND parent, RECT r, COLORREF background) {
  // A row counts as soon as one pixel differs, and blank rows between inked ones are included. Ink
  // from row 30 to row 74 gives 45; no ink leaves first at -1 and gives 0.
  int first = -1, last = -1;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (Shown(parent, x, y) != background) {
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

TEST_F(StaticTest, DrawsInTheFontItIsGivenAndRedrawsOnlyWhenAsked) {
  InChild([] {
    Log().static_brush = CreateSolidBrush(kBlue);
    const HWND parent = MakeParent();
    const RECT r{20, 20, 380, 120};
    const HWND text = MakeControl(parent, WC_STATIC, L"Hg", SS_LEFT, 7, r);
    Pump();
    const int plain = InkHeight(parent, r, kBlue);
    ASSERT_GT(plain, 0) << "the text was drawn";
    // A static that was never given a font reports none, although it draws its text.
    EXPECT_EQ(SendMessage(text, WM_GETFONT, 0, 0), 0);

    const HFONT large = CreateFont(-60, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    // FALSE stores the font without a repaint. Pumping before the check gives a wrongly queued
    // repaint the chance to show up.
    SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(large), FALSE);
    Pump();
    EXPECT_EQ(SendMessage(text, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(large));
    EXPECT_EQ(InkHeight(parent, r, kBlue), plain) << "no redraw unless asked";

    // The same font is sent again, so the only difference from the first call is the redraw flag.
    SendMessage(text, WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
    Pump();
    const int big = InkHeight(parent, r, kBlue);
    EXPECT_GE(big, 45) << "from the top of the H to the foot of the g in a 60-pixel font";
    EXPECT_GT(big, plain * 2);

    // The font stays the caller's: the static's end leaves it usable.
    DestroyWindow(text);
    // GetObject returns the number of bytes it wrote, and 0 for a handle that no longer exists, so
    // a full-size result with the height intact shows the font outlived the window.
    LOGFONT kept{};
    EXPECT_EQ(GetObject(large, sizeof kept, &kept), static_cast<int>(sizeof kept));
    EXPECT_EQ(kept.lfHeight, -60);
    DeleteObject(large);
  });
}

TEST_F(StaticTest, OnlyNotifyingStaticsReportClicks) {
  InChild([] {
    const HWND parent = MakeParent();
    const HWND quiet = MakeControl(parent, WC_STATIC, L"quiet", SS_LEFT, 7, RECT{20, 20, 120, 60});
    const HWND loud = MakeControl(parent, WC_STATIC, L"loud", SS_LEFT | SS_NOTIFY, 8, RECT{20, 100, 120, 140});
    Pump();
    // The point (50, 40) lies only in the quiet static and (50, 120) only in the loud one.
    // Checking for no commands between the two clicks ties the single one logged later to the loud
    // static.
    Mouse(WM_LBUTTONDOWN, 50, 40);
    Mouse(WM_LBUTTONUP, 50, 40);
    EXPECT_TRUE(Log().commands.empty());
    Mouse(WM_LBUTTONDOWN, 50, 120);
    Mouse(WM_LBUTTONUP, 50, 120);
    ASSERT_EQ(Log().commands.size(), 1u);
    // WM_COMMAND packs the control's id into the low word and the notification code into the high
    // word; lparam is the control's handle.
    EXPECT_EQ(Log().commands[0], MAKEWPARAM(8, STN_CLICKED));
    EXPECT_EQ(Log().senders[0], reinterpret_cast<LPARAM>(loud));
    (void)quiet;
  });
}

}  // namespace
}  // namespace vemo::controls::testing
