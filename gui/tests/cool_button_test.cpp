// The skinned button: press and release notifications, hold repeat and its end, taps on
// transparent pixels, the pressed look, borders, the text band, placing, Enter and dialog codes.
#include <gui/cool_button.h>
#include <gui/mem_surface.h>
#include <sys/clock.h>

#include "skinned_fixture.h"

namespace vemo::gui::testing {
namespace {

// Drives a real button inside a parent that records what it hears, and checks commands, pixels,
// sizes and bitmap lifetime. A Scene builds the pair, lets the first drawing finish and clears the
// record, so the counts begin with the test's own input. Mouse input goes in through the parent in
// parent coordinates, while drawing tests often skip the messages and hand DrawItem a memory
// surface with a chosen state. Tests of the hold repeat put a FakeClock behind the message timers
// first and take it away only after the Scene is gone.
constexpr UINT kId = 42;
// The colour the images use for see-through pixels: under CBSTYLE_OPAQUEHIT taps on it are
// ignored, and under CBSTYLE_TRANSPARENT the background picture shows there.
constexpr COLORREF kMagenta = RGB(0xFF, 0, 0xFF);

class CoolButtonTest : public SkinnedTest {};

// A parent with one visible button at (20, 20) of the given size, drawn once.
struct Scene {
  // Declared before the button, so it is destroyed after it: members go in reverse order, and the
  // child window must not outlive its parent object.
  CRecordingParent parent;
  CCoolButton button;

  explicit Scene(DWORD style, CRect rect = CRect(20, 20, 120, 60), const wchar_t* caption = L"Go") {
    EXPECT_TRUE(MakeParent(parent));
    // Set before Create, so the window is made and first drawn with the style already in force.
    button.SetCBStyle(style);
    EXPECT_TRUE(button.Create(caption, WS_CHILD | WS_VISIBLE, rect, &parent, kId));
    Pump();
    // Only what the test does is looked at.
    parent.heard.clear();
  }

  int Clicks() const {
    int clicks = 0;
    for (const Heard& h : parent.Of(WM_COMMAND)) {
      // BN_CLICKED is 0, so the packed wparam is plain 42, the same as in a posted repeat. Only
      // the sender's window in lparam tells a click from a repeat.
      if (h.wparam == MAKEWPARAM(kId, BN_CLICKED) && h.lparam == reinterpret_cast<LPARAM>(button.m_hWnd)) ++clicks;
    }
    return clicks;
  }
  // WM_COMMAND posted by the button itself (hold repeat, Enter): the id and no sender.
  int Repeats() const {
    int repeats = 0;
    for (const Heard& h : parent.Of(WM_COMMAND)) {
      if (h.wparam == kId && h.lparam == 0) ++repeats;
    }
    return repeats;
  }
};

bool Pushed(const CCoolButton& button) { return (button.GetState() & BST_PUSHED) != 0; }

// Moves the clock in steps of 10 ms and pumps after each, because timer messages that fall due
// together are merged: one jump of 650 ms could deliver a single tick. A span that is no multiple
// of 10 is rounded up, so 25 runs 30 ms.
void Tick(FakeClock& clock, int milliseconds) {
  for (int t = 0; t < milliseconds; t += 10) {
    clock.Advance(10);
    Pump();
  }
}

TEST_F(CoolButtonTest, BecomesOwnerDrawnAndDrawsThroughItsParent) {
  InChild([] {
    Scene s(0);
    EXPECT_EQ(s.button.GetButtonStyle(), static_cast<UINT>(BS_OWNERDRAW));
    s.button.SetBkColor(RGB(1, 2, 3));
    s.button.Invalidate(FALSE);
    Pump();
    // Parent point (25, 25) is the button's pixel (5, 5).
    EXPECT_EQ(Shown(s.parent.m_hWnd, 25, 25), RGB(1, 2, 3)) << "the reflected WM_DRAWITEM reached DrawItem";
  });
}

struct Release {
  const char* name;
  POINT at;
  int clicks;
};

TEST_F(CoolButtonTest, PressNotificationsFollowThePressedLookAndOnlyAReleaseOverTheButtonClicks) {
  // The button covers x 20 to 119 and y 20 to 59, so (70, 40) is over it and (300, 200) is well
  // off it.
  for (const Release& c : {Release{"inside", {70, 40}, 1}, Release{"outside", {300, 200}, 0}}) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      Scene s(CBSTYLE_NOTIFYPRESS);
      ParentMouse(WM_LBUTTONDOWN, 50, 30);
      EXPECT_EQ(s.parent.Presses(), "D");
      ASSERT_EQ(s.parent.Of(0x592).size(), 1u);
      EXPECT_EQ(s.parent.Of(0x592)[0].wparam, kId);
      EXPECT_EQ(s.parent.Of(0x592)[0].lparam, 0);
      ParentMouse(WM_MOUSEMOVE, 300, 200);
      EXPECT_EQ(s.parent.Presses(), "DU") << "sliding off ends the press";
      ParentMouse(WM_MOUSEMOVE, 60, 35);
      // A listener must not take the pressed look as proof of a new D: after the first slide off
      // the button can look pressed again without telling anyone.
      EXPECT_EQ(s.parent.Presses(), "DU") << "sliding back shows pressed but is no new press";
      EXPECT_TRUE(Pushed(s.button));
      ParentMouse(WM_MOUSEMOVE, c.at.x, c.at.y);
      ParentMouse(WM_LBUTTONUP, c.at.x, c.at.y);
      // Both cases give the same string: D for the press, U for the first slide off, and one more
      // U however the press then ends. One D can therefore be followed by two U, and a listener
      // must bear the second.
      EXPECT_EQ(s.parent.Presses(), "DUU");
      EXPECT_EQ(s.parent.Of(0x593).back().wparam, kId);
      EXPECT_EQ(s.Clicks(), c.clicks);
      // CBSTYLE_HOLDREPEAT is not set here, so holding posts nothing.
      EXPECT_EQ(s.Repeats(), 0);
      EXPECT_FALSE(Pushed(s.button));
    });
  }
}

TEST_F(CoolButtonTest, WithoutPressNotificationsNothingButTheClickIsHeard) {
  InChild([] {
    Scene s(0);
    ParentMouse(WM_LBUTTONDOWN, 50, 30);
    ParentMouse(WM_LBUTTONUP, 50, 30);
    EXPECT_EQ(s.parent.Presses(), "");
    EXPECT_EQ(s.Clicks(), 1);
    // Counts messages of every recorded kind, so a stray one that neither Presses nor Clicks looks
    // for would still fail the test.
    EXPECT_EQ(s.parent.heard.size(), 1u);
  });
}

TEST_F(CoolButtonTest, HeldFor650MillisecondsRepeatsThreeTimesThenClicks) {
  InChild([] {
    FakeClock clock;
    // Installed before the Scene exists, so the press starts its timer on the fake clock and no
    // real time is waited for.
    win::UseMessageClock(&clock);
    {
      Scene s(CBSTYLE_HOLDREPEAT);
      ParentMouse(WM_LBUTTONDOWN, 50, 30);
      EXPECT_TRUE(s.button.IsHolding());
      Tick(clock, 650);
      // Three in 650 ms fits a default span of about 200 ms, with ticks at 200, 400 and 600; the
      // press itself sends no command at once.
      EXPECT_EQ(s.Repeats(), 3);
      EXPECT_EQ(s.Clicks(), 0);
      ParentMouse(WM_LBUTTONUP, 50, 30);
      EXPECT_EQ(s.Clicks(), 1);
      EXPECT_EQ(s.parent.heard.back().lparam, reinterpret_cast<LPARAM>(s.button.m_hWnd)) << "the click comes last";
      EXPECT_FALSE(s.button.IsHolding());
      Tick(clock, 1000);
      // A timer left running would have added about five repeats in that second.
      EXPECT_EQ(s.Repeats(), 3);
    }
    // The clock is a local of this body, so the pointer must be dropped before it goes out of
    // scope, and after the inner block has destroyed the button that uses it.
    win::UseMessageClock(nullptr);
  });
}

TEST_F(CoolButtonTest, TheHoldSpanSetsTheRepeatPeriod) {
  InChild([] {
    FakeClock clock;
    win::UseMessageClock(&clock);
    {
      Scene s(CBSTYLE_HOLDREPEAT);
      // Given before the press, so the new span holds from the first tick: 500 and 1000 fall
      // within 1200 ms, 1500 does not.
      s.button.SetHoldTimerSpan(500);
      ParentMouse(WM_LBUTTONDOWN, 50, 30);
      Tick(clock, 1200);
      EXPECT_EQ(s.Repeats(), 2);
      ParentMouse(WM_LBUTTONUP, 50, 30);
    }
    win::UseMessageClock(nullptr);
  });
}

// One way for a press to end. The action gets the Scene because some endings come from the parent
// and not from the mouse; clicks is what the parent should have heard by then.
struct HoldEnd {
  const char* name;
  DWORD style;
  std::function<void(Scene&)> end;
  int clicks;
};

// However the press ends, the repeat ends with it; a repeat that outlived its press would send
// commands for good.
TEST_F(CoolButtonTest, RepeatStopsWhenThePressEnds) {
  const HoldEnd cases[] = {
      {"released", CBSTYLE_HOLDREPEAT, [](Scene&) { ParentMouse(WM_LBUTTONUP, 50, 30); }, 1},
      {"capture taken", CBSTYLE_HOLDREPEAT,
       [](Scene& s) {
         // Moving the capture makes the system tell the button it has lost it. No button-up
         // arrives in this case, so the hold has to end on that loss alone, and without a click.
         s.parent.SetCapture();
         Pump();
       },
       0},
      {"focus taken", CBSTYLE_HOLDREPEAT,
       [](Scene& s) {
         // Here too no button-up arrives: losing the keyboard focus must end the hold by itself.
         s.parent.SetFocus();
         Pump();
       },
       0},
      {"slid off with press notifications", CBSTYLE_HOLDREPEAT | CBSTYLE_NOTIFYPRESS,
       [](Scene&) { ParentMouse(WM_MOUSEMOVE, 300, 200); }, 0},
  };
  for (const HoldEnd& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&c] {
      FakeClock clock;
      win::UseMessageClock(&clock);
      {
        Scene s(c.style);
        ParentMouse(WM_LBUTTONDOWN, 50, 30);
        Tick(clock, 450);
        // Makes sure the repeat was truly running before it is ended, or the later count would
        // prove nothing. At 450 ms the third tick is still to come, so a surviving timer would
        // show up in the next second.
        ASSERT_EQ(s.Repeats(), 2);
        c.end(s);
        EXPECT_FALSE(s.button.IsHolding());
        Tick(clock, 1000);
        EXPECT_EQ(s.Repeats(), 2);
        EXPECT_EQ(s.Clicks(), c.clicks);
        ::ReleaseCapture();
      }
      win::UseMessageClock(nullptr);
    });
  }
}

// A single flag covers the pressed look, capture, hold, notifications, repeat and click: a tap is
// either taken whole or not at all.
struct Hit {
  const char* name;
  POINT at;  // in the parent
  bool takes;
};

TEST_F(CoolButtonTest, OpaqueHitIgnoresTapsOnTransparentPixels) {
  // Left half magenta, right half blue; the button sits at (20, 20) sized to the image.
  for (const Hit& c : {Hit{"transparent", {25, 30}, false}, Hit{"opaque", {55, 30}, true}}) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      FakeClock clock;
      win::UseMessageClock(&clock);
      {
        // The 40 by 40 button starts at (20, 20), so the tap at (25, 30) meets image pixel (5,
        // 10), which is magenta, and the one at (55, 30) meets (35, 10), which is blue.
        Scene s(CBSTYLE_OPAQUEHIT | CBSTYLE_NOTIFYPRESS | CBSTYLE_HOLDREPEAT, CRect(20, 20, 60, 60));
        s.button.LoadBitmaps(MakeImage(40, 40, [](int x, int) { return x < 20 ? kMagenta : RGB(0, 0, 255); }));
        Pump();
        // Cleared a second time because the image was loaded after the Scene had cleared the
        // record; the last check wants it empty but for the tap.
        s.parent.heard.clear();
        ParentMouse(WM_LBUTTONDOWN, c.at.x, c.at.y);
        EXPECT_EQ(Pushed(s.button), c.takes);
        EXPECT_EQ(::GetCapture() == s.button.m_hWnd, c.takes);
        EXPECT_EQ(s.button.IsHolding(), c.takes);
        // Long enough for one repeat and too short for a second.
        Tick(clock, 250);
        ParentMouse(WM_LBUTTONUP, c.at.x, c.at.y);
        EXPECT_EQ(s.parent.Presses(), c.takes ? "DU" : "");
        EXPECT_EQ(s.Clicks(), c.takes ? 1 : 0);
        EXPECT_EQ(s.Repeats(), c.takes ? 1 : 0);
        // A refused tap must leave no trace of any kind, not just no click.
        if (!c.takes) {
          EXPECT_TRUE(s.parent.heard.empty());
        }
      }
      win::UseMessageClock(nullptr);
    });
  }
}

struct PressedLook {
  const char* name;
  bool focus_image;
  COLORREF at_origin;  // the button's pixel (0, 0) while pressed
  COLORREF at_two;     // and (2, 2)
};

TEST_F(CoolButtonTest, PressedButtonShiftsTheNormalImageOrShowsTheFocusImageInPlace) {
  constexpr COLORREF kBk = RGB(1, 2, 3), kNormal = RGB(10, 20, 200), kFocus = RGB(30, 200, 40);
  const PressedLook cases[] = {
      {"normal image only", false, kBk, kNormal},
      {"with a focus image", true, kFocus, kFocus},
  };
  for (const PressedLook& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      // The button is exactly as large as the image, so the released image starts at the button's
      // pixel (0, 0) and any shift uncovers background there.
      Scene s(0, CRect(20, 20, 40, 40));
      s.button.SetBkColor(kBk);
      // A marker in the image's corner shows where the image starts.
      s.button.LoadBitmaps(MakeImage(20, 20, [](int x, int y) { return x + y == 0 ? RGB(250, 0, 0) : kNormal; }),
                           c.focus_image ? MakeSolid(20, 20, kFocus) : nullptr);
      Pump();
      EXPECT_EQ(Shown(s.parent.m_hWnd, 20, 20), RGB(250, 0, 0)) << "released: the normal image in place";
      ParentMouse(WM_LBUTTONDOWN, 30, 30);
      // A pressed normal image moves 2 pixels right and down. Button pixels (0, 0) and (1, 1) then
      // show the background, and the red marker turns up at (2, 2). A focus image stays put and
      // covers all three.
      EXPECT_EQ(Shown(s.parent.m_hWnd, 20, 20), c.at_origin);
      EXPECT_EQ(Shown(s.parent.m_hWnd, 21, 21), c.at_origin);
      EXPECT_EQ(Shown(s.parent.m_hWnd, 22, 22), c.focus_image ? kFocus : RGB(250, 0, 0));
      // Button pixel (10, 10), far enough in to show the plain image colour with or without the
      // shift.
      EXPECT_EQ(Shown(s.parent.m_hWnd, 30, 30), c.at_two);
      ParentMouse(WM_LBUTTONUP, 30, 30);
      // The shift belongs to the press only, so the marker must be back in the corner.
      EXPECT_EQ(Shown(s.parent.m_hWnd, 20, 20), RGB(250, 0, 0));
    });
  }
}

TEST_F(CoolButtonTest, TransparentImagesShowTheBackgroundPictureAtTheButtonsPlace) {
  InChild([] {
    Scene s(CBSTYLE_TRANSPARENT, CRect(20, 20, 40, 40));
    // The screen's picture: each pixel says where it is.
    CMemSurface screen;
    CDC like;
    screen.Create(&like);
    screen.LoadBitmapW(MakeImage(100, 100, [](int x, int y) { return RGB(x, y, 9); }));
    s.button.SetBkDC(screen.GetDC());
    s.button.SetBkOffset(CPoint(5, 7));
    s.button.LoadBitmaps(MakeImage(20, 20, [](int x, int) { return x < 10 ? kMagenta : RGB(0, 0, 255); }));
    Pump();
    // The picture is read at the button's place in the parent plus the offset, not from the
    // picture's own corner: button pixel (1, 2) shows picture pixel (26, 29), that is RGB(26, 29,
    // 9).
    EXPECT_EQ(Shown(s.parent.m_hWnd, 21, 22), RGB(20 + 1 + 5, 20 + 2 + 7, 9)) << "magenta lets the picture through";
    // Image column 15 is opaque blue and hides the picture.
    EXPECT_EQ(Shown(s.parent.m_hWnd, 35, 22), RGB(0, 0, 255));
  });
}

// Draws the button in the given state into a memory surface of its size and returns the surface.
void DrawInto(CCoolButton& button, CMemSurface& surface, UINT state) {
  CRect client;
  button.GetClientRect(&client);
  CDC like;
  surface.Create(&like, client.Width(), client.Height());
  // A colour the tests do not use for the button, so an area DrawItem fails to paint is not
  // mistaken for background.
  surface.GetDC()->FillSolidRect(&client, RGB(7, 7, 7));
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_BUTTON;
  item.CtlID = kId;
  item.itemState = state;
  item.hwndItem = button.m_hWnd;
  item.hDC = surface.GetHandle();
  item.rcItem = client;
  button.DrawItem(&item);
}

// Each comparison adds 0 or 1. The result is 0 when the whole surface has the colour, and also for
// an empty surface.
int PixelsOtherThan(CMemSurface& surface, COLORREF colour) {
  int count = 0;
  for (int y = 0; y < surface.GetHeight(); ++y) {
    for (int x = 0; x < surface.GetWidth(); ++x) count += surface.GetDC()->GetPixel(x, y) != colour;
  }
  return count;
}

struct Border {
  const char* name;
  DWORD style;
  int width;
  bool drawn;
};

TEST_F(CoolButtonTest, BordersNeedAWidthAndRampsNeedMoreThanOnePixel) {
  const Border cases[] = {
      {"3D, width 0", CBSTYLE_3DBORDER, 0, false},
      {"round, width 0", CBSTYLE_ROUNDBORDER, 0, false},
      {"round ramp, width 0", CBSTYLE_ROUNDBORDER | CBSTYLE_ROUNDGRADIENT, 0, false},
      {"round ramp 2, width 0", CBSTYLE_ROUNDBORDER | CBSTYLE_ROUNDGRADIENT2, 0, false},
      {"both, width 0", CBSTYLE_3DBORDER | CBSTYLE_ROUNDBORDER, 0, false},
      {"round ramp, width 1", CBSTYLE_ROUNDBORDER | CBSTYLE_ROUNDGRADIENT, 1, false},
      {"round ramp 2, width 1", CBSTYLE_ROUNDBORDER | CBSTYLE_ROUNDGRADIENT2, 1, false},
      {"3D, width 1", CBSTYLE_3DBORDER, 1, true},
      {"round, width 1", CBSTYLE_ROUNDBORDER, 1, true},
      {"round ramp, width 3", CBSTYLE_ROUNDBORDER | CBSTYLE_ROUNDGRADIENT, 3, true},
      {"round ramp 2, width 3", CBSTYLE_ROUNDBORDER | CBSTYLE_ROUNDGRADIENT2, 3, true},
  };
  InChild([&cases] {
    // With no caption and no image, the border is the only thing that can differ from the
    // background.
    Scene s(0, CRect(20, 20, 60, 50), L"");
    s.button.SetBkColor(RGB(100, 100, 100));
    for (const Border& c : cases) {
      SCOPED_TRACE(c.name);
      // Style and width are both set for each case because one button serves them all, and the
      // values of the case before would otherwise stay.
      s.button.SetCBStyle(c.style);
      s.button.SetBorderWidth(c.width);
      CMemSurface surface;
      DrawInto(s.button, surface, 0);
      EXPECT_EQ(PixelsOtherThan(surface, RGB(100, 100, 100)) > 0, c.drawn);
    }
  });
}

struct Sunken {
  const char* name;
  UINT state;
  BOOL selected;
  bool swapped;
};

TEST_F(CoolButtonTest, ThreeDBorderRampsFromWhiteAndBlackTowardsTheBackgroundAndSinksWhenPressedOrSelected) {
  const Sunken cases[] = {
      {"released", 0, FALSE, false},
      {"pressed", ODS_SELECTED, FALSE, true},
      {"selected", 0, TRUE, true},
  };
  InChild([&cases] {
    Scene s(CBSTYLE_3DBORDER, CRect(20, 20, 60, 50), L"");
    // Background 100: light step (255 - 100) / 2 = 77, dark step 100 / 2 = 50.
    s.button.SetBkColor(RGB(100, 100, 100));
    // Two rings, numbered from the edge. Ring 1 is one step in: 255 - 77 = 178 on the light side
    // and 0 + 50 = 50 on the dark side.
    s.button.SetBorderWidth(2);
    const COLORREF light[] = {RGB(255, 255, 255), RGB(178, 178, 178)};
    const COLORREF dark[] = {RGB(0, 0, 0), RGB(50, 50, 50)};
    for (const Sunken& c : cases) {
      SCOPED_TRACE(c.name);
      // Selection is kept in the button and pressing comes with the draw call; either one alone
      // swaps the light and dark sides.
      s.button.SetSelect(c.selected);
      CMemSurface surface;
      DrawInto(s.button, surface, c.state);
      CDC* dc = surface.GetDC();
      // The button is 40 by 30, so ring i lies on row 29 - i at the bottom and column 39 - i at
      // the right. Probing at 10 keeps away from the corners, where two sides meet.
      for (int i = 0; i < 2; ++i) {
        const COLORREF top_left = c.swapped ? dark[i] : light[i];
        const COLORREF bottom_right = c.swapped ? light[i] : dark[i];
        EXPECT_EQ(dc->GetPixel(10, i), top_left) << "top, ring " << i;
        EXPECT_EQ(dc->GetPixel(i, 10), top_left) << "left, ring " << i;
        EXPECT_EQ(dc->GetPixel(10, 29 - i), bottom_right) << "bottom, ring " << i;
        EXPECT_EQ(dc->GetPixel(39 - i, 10), bottom_right) << "right, ring " << i;
      }
      // A third light ring would be 255 - 154 = 101, one off the background, so the exact
      // comparison matters.
      EXPECT_EQ(dc->GetPixel(10, 2), RGB(100, 100, 100)) << "two rings only";
    }
  });
}

TEST_F(CoolButtonTest, TextBandTakesHeightFromTheFontAndLiftsTheImage) {
  InChild([] {
    Scene s(CBSTYLE_TEXTBAND, CRect(20, 20, 80, 80), L"");
    CFont font;
    // A negative height asks for the character height itself, here 20 pixels, which is the figure
    // the band is built from.
    font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    s.button.SetFont(&font, FALSE);
    s.button.SetBkColor(RGB(1, 2, 3));
    s.button.SetButtonSize(60, 60);  // band 20 + 10 = 30
    s.button.LoadBitmaps(MakeSolid(10, 10, RGB(0, 0, 255)));
    CMemSurface surface;
    DrawInto(s.button, surface, 0);
    // Image at x = (60 - 10) / 2 = 25, y = (60 - 30 - 10) / 2 = 10.
    CDC* dc = surface.GetDC();
    // The 10 by 10 image fills columns 25 to 34 and rows 10 to 19. The first two probes are its
    // opposite corners, and the next three lie just outside its left, top and bottom edges.
    EXPECT_EQ(dc->GetPixel(25, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc->GetPixel(34, 19), RGB(0, 0, 255));
    EXPECT_EQ(dc->GetPixel(24, 10), RGB(1, 2, 3));
    EXPECT_EQ(dc->GetPixel(25, 9), RGB(1, 2, 3));
    EXPECT_EQ(dc->GetPixel(25, 20), RGB(1, 2, 3));
    CRect window;
    s.button.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 60) << "the image does not size a text-band button";
  });
}

TEST_F(CoolButtonTest, CaptionShowsWithoutAnImageAndMovesWhenPressed) {
  InChild([] {
    Scene s(0, CRect(20, 20, 120, 60), L"MMMM");
    s.button.SetBkColor(RGB(255, 255, 255));
    s.button.SetTextColor(RGB(0, 0, 0));
    s.button.SetTextFocusColor(RGB(255, 0, 0));
    // Finds the leftmost and topmost pixel of exactly the ink colour; blended glyph edges do not
    // count. Only left and top are worked out, and left stays 1000 when the ink is nowhere.
    const auto box = [](CMemSurface& surface, COLORREF ink) {
      CRect found(1000, 1000, -1, -1);
      for (int y = 0; y < surface.GetHeight(); ++y) {
        for (int x = 0; x < surface.GetWidth(); ++x) {
          if (surface.GetDC()->GetPixel(x, y) != ink) continue;
          // The type is named because the rectangle holds LONG and x is an int, which std::min
          // cannot deduce together.
          found.left = std::min<LONG>(found.left, x);
          found.top = std::min<LONG>(found.top, y);
        }
      }
      return found;
    };
    CMemSurface released, pressed;
    DrawInto(s.button, released, 0);
    DrawInto(s.button, pressed, ODS_SELECTED);
    const CRect a = box(released, RGB(0, 0, 0)), b = box(pressed, RGB(255, 0, 0));
    ASSERT_LT(a.left, 1000) << "the caption is drawn in the text colour";
    ASSERT_LT(b.left, 1000) << "pressed, in the focus colour";
    // Both drawings use the same text and font, so the difference of the corners is the shift
    // alone: 2 pixels each way, as for a pressed image.
    EXPECT_EQ(b.left - a.left, 2);
    EXPECT_EQ(b.top - a.top, 2);
  });
}

// True when at least one pixel has the colour, since then fewer than all pixels differ from it. An
// empty surface gives false.
bool Shows(CMemSurface& surface, COLORREF colour) {
  return PixelsOtherThan(surface, colour) < surface.GetWidth() * surface.GetHeight();
}

// Every colour in shown must appear somewhere and none in absent may; a look that draws the
// caption twice, such as grey over black, lists both.
struct CaptionLook {
  const char* name;
  DWORD style;
  UINT state;
  BOOL selected;
  std::vector<COLORREF> shown;
  std::vector<COLORREF> absent;
};

TEST_F(CoolButtonTest, CaptionColoursFollowTheStateAndStyle) {
  constexpr COLORREF kBk = RGB(255, 255, 255), kText = RGB(0, 0, 0), kFocusText = RGB(255, 0, 0);
  constexpr COLORREF kHighlightText = RGB(0, 0x4B, 0xFF), kOrange = RGB(0xFF, 0xB4, 0), kGrey = RGB(0x7F, 0x7F, 0x7F);
  constexpr COLORREF kOutline = RGB(0xFA, 0xFA, 0xFA), kPicture = RGB(100, 200, 50);
  // Each channel of (100, 200, 50) times 0.6 gives 60, 120 and 30.
  const COLORREF shadow = RGB(60, 120, 30);  // the picture under the button at 0.6
  // The disabled case is also pressed, to show that disabled wins: the press colour must be
  // absent. The two focus cases differ only in the style, so the focus alone must not change the
  // colour.
  const CaptionLook cases[] = {
      {"released", 0, 0, FALSE, {kText}, {kFocusText}},
      {"pressed", 0, ODS_SELECTED, FALSE, {kFocusText}, {kText}},
      {"selected", 0, 0, TRUE, {kFocusText}, {kText}},
      {"disabled", 0, ODS_DISABLED | ODS_SELECTED, FALSE, {kGrey, kText}, {kFocusText}},
      {"outlined", CBSTYLE_OUTLINETEXT, 0, FALSE, {kOutline, kText}, {}},
      {"outlined, pressed", CBSTYLE_OUTLINETEXT, ODS_SELECTED, FALSE, {kText, kFocusText}, {kOutline}},
      {"focus look with the focus", CBSTYLE_FOCUSLOOK, ODS_FOCUS, FALSE, {kHighlightText}, {kText}},
      {"focus without the focus look", 0, ODS_FOCUS, FALSE, {kText}, {kHighlightText}},
      {"checked in a text band", CBSTYLE_TEXTBAND, ODS_CHECKED, FALSE, {kHighlightText, kOrange}, {kText}},
      {"checked", 0, ODS_CHECKED, FALSE, {kHighlightText}, {kOrange}},
      {"shadowed", CBSTYLE_SHADOWTEXT, 0, FALSE, {shadow, kText}, {}},
  };
  InChild([&] {
    Scene s(0, CRect(20, 20, 140, 60), L"MMMM");
    CFont font;
    // Smoothing is turned off so glyph pixels have exact colours. Blended edges of black on white
    // could otherwise produce a grey that is listed as its own look.
    font.CreateFont(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
    s.button.SetFont(&font, FALSE);
    s.button.SetBkColor(kBk);
    s.button.SetTextColor(kText);
    s.button.SetTextFocusColor(kFocusText);
    CMemSurface picture;
    CDC like;
    picture.Create(&like);
    picture.LoadBitmapW(MakeSolid(200, 100, kPicture));
    for (const CaptionLook& c : cases) {
      SCOPED_TRACE(c.name);
      s.button.SetCBStyle(c.style);
      s.button.SetSelect(c.selected);
      s.button.SetButtonSize(120, 40);
      // The picture is attached for the shadow case only, and taken away again for the others,
      // which are drawn over the plain background colour.
      s.button.SetBkDC(c.style & CBSTYLE_SHADOWTEXT ? picture.GetDC() : nullptr);
      CMemSurface surface;
      DrawInto(s.button, surface, c.state);
      // On failure the colour prints as a COLORREF number, with blue in the high byte and red in
      // the low one.
      for (COLORREF colour : c.shown) EXPECT_TRUE(Shows(surface, colour)) << std::hex << colour;
      for (COLORREF colour : c.absent) EXPECT_FALSE(Shows(surface, colour)) << std::hex << colour;
    }
  });
}

struct ImageChoice {
  const char* name;
  DWORD style;
  UINT state;
  COLORREF at_origin;
};

TEST_F(CoolButtonTest, FocusLookShowsTheFocusImageWithTheKeyboardFocusInsteadOfThePress) {
  constexpr COLORREF kNormal = RGB(0, 0, 255), kFocus = RGB(0, 255, 0);
  const ImageChoice cases[] = {
      {"pressed", 0, ODS_SELECTED, kFocus},
      {"focused", 0, ODS_FOCUS, kNormal},
      {"focus look, focused", CBSTYLE_FOCUSLOOK, ODS_FOCUS, kFocus},
      {"focus look, pressed without the focus", CBSTYLE_FOCUSLOOK, ODS_SELECTED, kNormal},
  };
  InChild([&cases] {
    Scene s(0, CRect(20, 20, 40, 40), L"");
    s.button.LoadBitmaps(MakeSolid(20, 20, kNormal), MakeSolid(20, 20, kFocus));
    for (const ImageChoice& c : cases) {
      SCOPED_TRACE(c.name);
      s.button.SetCBStyle(c.style);
      CMemSurface surface;
      DrawInto(s.button, surface, c.state);
      // The corner pixel also betrays a shift, since a moved image would leave background there.
      // So the last case says that under the focus look a press alone neither swaps the normal
      // image nor moves it.
      EXPECT_EQ(surface.GetDC()->GetPixel(0, 0), c.at_origin) << "a focus image is never shifted";
    }
  });
}

TEST_F(CoolButtonTest, LoadBitmapsPlacesTheButtonOnlyOnceAPositionIsSet) {
  InChild([] {
    Scene s(0, CRect(5, 5, 15, 15));
    s.button.LoadBitmaps(MakeSolid(30, 20, RGB(0, 0, 255)));
    CRect rect;
    s.button.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while the button was placed in the parent's.
    s.parent.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(5, 5, 15, 15)) << "no position: neither moved nor resized";
    s.button.SetPosition(50, 60);
    s.button.LoadBitmaps(MakeSolid(30, 20, RGB(0, 0, 255)));
    s.button.GetWindowRect(&rect);
    s.parent.ScreenToClient(&rect);
    // The position gives the top left corner and the image the size: 50 + 30 = 80 and 60 + 20 =
    // 80.
    EXPECT_EQ(rect, CRect(50, 60, 80, 80));
  });
}

TEST_F(CoolButtonTest, ANullNormalImageTakesNeitherImage) {
  InChild([] {
    Scene s(0, CRect(20, 20, 40, 40));
    HBITMAP focus = MakeSolid(20, 20, RGB(0, 255, 0));
    s.button.LoadBitmaps(nullptr, focus);
    // Width 0 means the focus surface took nothing, so the bitmap still belongs to the caller, who
    // has to delete it.
    EXPECT_EQ(s.button.GetFocusSurface()->GetWidth(), 0);
    ::DeleteObject(focus);
    HBITMAP first = MakeSolid(20, 20, RGB(0, 255, 0));
    s.button.LoadBitmaps(MakeSolid(20, 20, RGB(0, 0, 255)), first);
    // A NULL focus image is not a request to clear it: the normal image is replaced and the focus
    // bitmap handed over before stays alive in the button.
    s.button.LoadBitmaps(MakeSolid(20, 20, RGB(255, 0, 0)), nullptr);
    EXPECT_TRUE(IsLiveBitmap(first)) << "a NULL focus image keeps the earlier one";
    EXPECT_EQ(s.button.GetNormalSurface()->GetDC()->GetPixel(0, 0), RGB(255, 0, 0));
  });
}

struct EnterCase {
  const char* name;
  DWORD style;
  BOOL consumed;
};

TEST_F(CoolButtonTest, EnterPostsTheCommandUnlessTurnedOff) {
  for (const EnterCase& c : {EnterCase{"default", 0, TRUE}, EnterCase{"no enter", CBSTYLE_NOENTER, FALSE}}) {
    SCOPED_TRACE(c.name);
    InChild([c] {
      Scene s(c.style);
      MSG msg{s.button.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
      // The message is handed over directly and not queued. TRUE means it was used up and would go
      // no further; FALSE leaves it to normal dispatch.
      EXPECT_EQ(s.button.PreTranslateMessage(&msg), c.consumed);
      MSG other{s.button.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
      EXPECT_FALSE(s.button.PreTranslateMessage(&other));
      // The command is posted, not sent, so it reaches the parent only once the queue is pumped.
      Pump();
      EXPECT_EQ(s.Repeats(), c.consumed ? 1 : 0);
    });
  }
}

TEST_F(CoolButtonTest, DialogCodeAsksForTabAndArrowsByStyle) {
  InChild([] {
    Scene s(0);
    // Asking for Tab or arrows replaces the button codes instead of adding to them, so DLGC_BUTTON
    // is gone as soon as either style is set.
    const std::pair<DWORD, LRESULT> cases[] = {
        {0, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {CBSTYLE_WANTTAB, DLGC_WANTTAB},
        {CBSTYLE_WANTARROWS, DLGC_WANTARROWS},
        {CBSTYLE_WANTTAB | CBSTYLE_WANTARROWS, DLGC_WANTTAB | DLGC_WANTARROWS},
    };
    for (const auto& [style, code] : cases) {
      s.button.SetCBStyle(style);
      EXPECT_EQ(s.button.SendMessage(WM_GETDLGCODE), code) << "style " << style;
    }
  });
}

}  // namespace
}  // namespace vemo::gui::testing
