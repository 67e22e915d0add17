// The slider: where the thumb sits, what a drag posts, and what it draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <gui/cool_slider.h>
#include <gui/mem_surface.h>
#include <mfc/paintdc.h>

#include "gui_window_fixture.h"

namespace vemo::gui::testing {
namespace {

constexpr int kX = 100, kY = 200;  // the slider's place on the owner (a full-screen window at 0, 0)
constexpr int kThumb = 20;
constexpr COLORREF kThumbColour = RGB(255, 0, 0);
constexpr COLORREF kScreen = RGB(0, 128, 0);
constexpr COLORREF kBand = RGB(0, 0, 255);
constexpr int kBandLeft = 300;  // a blue band on the screen's surface, 10 pixels wide

// A red square thumb with magenta (transparent) corners.
HBITMAP MakeThumb(int width, int height) {
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(width * height), 0x00FF0000);
  bits[0] = bits[static_cast<std::size_t>(width - 1)] = 0x00FF00FF;
  return CreateBitmap(width, height, 1, 32, bits.data());
}

// An owner screen with its picture surface and a slider on it (range 100 unless told).
struct Screen {
  COwnerWnd owner;
  CMemSurface surface;
  CCoolSlider slider;

  explicit Screen(int width = 220, int height = kThumb, int thumbWidth = kThumb) {
    owner.watch = WM_COOLSLIDER_POS;
    EXPECT_TRUE(owner.Make());
    CClientDC screen(&owner);
    surface.Create(&screen, 800, 480);
    surface.GetDC()->FillSolidRect(0, 0, 800, 480, kScreen);
    surface.GetDC()->FillSolidRect(kBandLeft, 0, 10, 480, kBand);
    EXPECT_TRUE(slider.Create(L"", WS_VISIBLE, CRect(kX, kY, kX + width, kY + height), &owner, 1000));
    slider.SetBkDC(surface.GetDC());
    slider.LoadBitmapW(MakeThumb(thumbWidth, kThumb), RGB(255, 0, 255));
    Pump();
  }

  int ThumbLeft() const {
    CRect rect;
    slider.GetHanderRect(rect);
    return rect.left;
  }
  // A slider point on the screen.
  static POINT At(int x, int y = kThumb / 2) { return POINT{kX + x, kY + y}; }
  COLORREF ShownAt(int x, int y) const { return Shown(owner.GetSafeHwnd(), kX + x, kY + y); }
};

using Posted = std::vector<std::pair<WPARAM, LPARAM>>;

using CoolSliderTest = GuiWindowTest;

TEST_F(CoolSliderTest, SetPosPlacesTheThumbAlongTheTravelAndIgnoresValuesOutOfRange) {
  InClockedChild([](FakeClock&) {
    Screen s;  // travel 220 - 20 = 200
    struct Case {
      int set;
      int pos;
      int left;
    };
    for (const Case& c : {Case{50, 50, 100}, Case{100, 100, 200}, Case{101, 100, 200}, Case{-1, 100, 200},
                          Case{0, 0, 0}, Case{33, 33, 66}}) {
      s.slider.SetPos(c.set);
      EXPECT_EQ(s.slider.GetPos(), c.pos) << "SetPos " << c.set;
      EXPECT_EQ(s.ThumbLeft(), c.left) << "SetPos " << c.set;
    }
    Pump();
    EXPECT_TRUE(s.owner.watched.empty()) << "SetPos posts nothing";
    // The thumb is drawn where the rectangle says, its transparent corners showing the screen.
    EXPECT_EQ(s.ShownAt(66 + 10, 10), kThumbColour);
    EXPECT_EQ(s.ShownAt(66, 0), kScreen);
    EXPECT_EQ(s.ShownAt(150, 10), kScreen);
  });
}

TEST_F(CoolSliderTest, TheThumbIsCentredOnTheStrip) {
  struct Case {
    int height;
    int top;
  };
  for (const Case& c : {Case{30, 5}, Case{31, 5}, Case{20, 0}, Case{10, 0}}) {
    SCOPED_TRACE(c.height);
    InClockedChild([c](FakeClock&) {
      Screen s(220, c.height);
      CRect rect;
      s.slider.GetHanderRect(rect);
      EXPECT_EQ(rect.top, c.top);
      EXPECT_EQ(rect.Height(), kThumb);
    });
  }
}

TEST_F(CoolSliderTest, TheBackgroundComesFromTheScreenAtTheSlidersPlacePlusTheOffset) {
  InClockedChild([](FakeClock&) {
    Screen s;
    EXPECT_EQ(s.ShownAt(kBandLeft - kX + 5, 10), kBand);
    s.slider.SetBkOffset(CPoint(50, 0));
    s.slider.SetPos(0);
    Pump();
    EXPECT_EQ(s.ShownAt(kBandLeft - kX + 5, 10), kScreen);
    EXPECT_EQ(s.ShownAt(kBandLeft - kX - 50 + 5, 10), kBand);
  });
}

TEST_F(CoolSliderTest, SlowDragsMoveByHalfStepsAndTheReleaseIsPostedLast) {
  InClockedChild([](FakeClock&) {
    Screen s;  // range 100 over a travel of 200: half a step per pixel
    const POINT start = Screen::At(10);
    Mouse(WM_LBUTTONDOWN, start.x, start.y);
    for (int dx = 1; dx <= 10; ++dx) Mouse(WM_MOUSEMOVE, start.x + dx, start.y);
    Mouse(WM_LBUTTONUP, start.x + 10, start.y);
    const Posted expected{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}, {4, 0}, {4, 0}, {5, 0}, {5, 1}};
    EXPECT_EQ(s.owner.watched, expected);
    EXPECT_EQ(s.slider.GetPos(), 5);
    EXPECT_EQ(s.ThumbLeft(), 10);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The drag is over: moving again changes nothing.
    Mouse(WM_MOUSEMOVE, start.x + 50, start.y);
    EXPECT_EQ(s.owner.watched.size(), expected.size());
  });
}

TEST_F(CoolSliderTest, DragsPastEitherEndPostTheEndValue) {
  struct Case {
    int start;
    int dx;
    WPARAM end;
  };
  for (const Case& c : {Case{0, -60, 0}, Case{50, -300, 0}, Case{0, 500, 100}, Case{90, 21, 100}}) {
    SCOPED_TRACE(c.dx);
    InClockedChild([c](FakeClock&) {
      Screen s;
      s.slider.SetPos(c.start);
      const POINT grip = Screen::At(s.ThumbLeft() + kThumb / 2);
      Mouse(WM_LBUTTONDOWN, grip.x, grip.y);
      Mouse(WM_MOUSEMOVE, grip.x + c.dx, grip.y);
      Mouse(WM_LBUTTONUP, grip.x + c.dx, grip.y);
      EXPECT_EQ(s.owner.watched, (Posted{{c.end, 0}, {c.end, 1}}));
      // Back from the end at once: the excess beyond it was not kept.
      s.owner.watched.clear();
      const POINT again = Screen::At(s.ThumbLeft() + kThumb / 2);
      const int back = c.end == 0 ? 2 : -2;
      Mouse(WM_LBUTTONDOWN, again.x, again.y);
      Mouse(WM_MOUSEMOVE, again.x + back, again.y);
      EXPECT_EQ(s.owner.watched, (Posted{{c.end == 0 ? 1u : 99u, 0}}));
    });
  }
}

TEST_F(CoolSliderTest, ATapBesideTheThumbPostsOnlyTheReleaseWithThePositionUnchanged) {
  InClockedChild([](FakeClock&) {
    Screen s;
    s.slider.SetPos(30);  // the thumb covers 60..79
    const POINT beside = Screen::At(150);
    Mouse(WM_LBUTTONDOWN, beside.x, beside.y);
    Mouse(WM_MOUSEMOVE, beside.x + 20, beside.y);
    Mouse(WM_LBUTTONUP, beside.x + 20, beside.y);
    EXPECT_EQ(s.owner.watched, (Posted{{30, 1}}));
    EXPECT_EQ(s.slider.GetPos(), 30);
    EXPECT_EQ(::GetCapture(), nullptr);
  });
}

TEST_F(CoolSliderTest, AThumbAsWideAsTheSliderCannotBeDraggedAndNothingDividesByZero) {
  InClockedChild([](FakeClock&) {
    Screen s(kThumb, kThumb, kThumb);  // no travel
    const POINT grip = Screen::At(kThumb / 2);
    Mouse(WM_LBUTTONDOWN, grip.x, grip.y);
    Mouse(WM_MOUSEMOVE, grip.x + 30, grip.y);
    Mouse(WM_LBUTTONUP, grip.x + 30, grip.y);
    EXPECT_EQ(s.owner.watched, (Posted{{0, 0}, {0, 1}}));
    EXPECT_EQ(s.ThumbLeft(), 0);
    s.slider.SetRange(0);
    s.slider.SetPos(0);
    EXPECT_EQ(s.ThumbLeft(), 0);
  });
}

// Whether any of the columns x-2..x+2 of row y is white.
bool WhiteNear(const Screen& s, int x, int y) {
  for (int dx = -2; dx <= 2; ++dx) {
    if (s.ShownAt(x + dx, y) == RGB(255, 255, 255)) return true;
  }
  return false;
}

TEST_F(CoolSliderTest, TheScaleHasATickEveryFifthOfTheRangeAndNoneWhenTheRangeIsTooSmall) {
  struct Case {
    int range;
    bool ticks;
  };
  for (const Case& c : {Case{100, true}, Case{4, false}, Case{0, false}}) {
    SCOPED_TRACE(c.range);
    InClockedChild([c](FakeClock&) {
      Screen s(220, 20);
      s.slider.SetRange(c.range);
      s.slider.SetSliderStyle(COOLSLIDER_STYLE_SCALE);
      s.slider.SetPos(c.range);
      Pump();
      // The groove: dark above, white below, across the middle.
      EXPECT_EQ(s.ShownAt(100, 9), RGB(0x40, 0x40, 0x40));
      EXPECT_EQ(s.ShownAt(100, 10), RGB(255, 255, 255));
      // With range 100 there are 20 spaces of 10.9 pixels: tick 5 at x = 55, none near 60.
      EXPECT_EQ(WhiteNear(s, 55, 7), c.ticks);
      EXPECT_FALSE(s.ShownAt(60, 7) == RGB(255, 255, 255));
    });
  }
}

}  // namespace
}  // namespace vemo::gui::testing
