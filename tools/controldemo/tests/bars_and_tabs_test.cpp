// The bars, the slider, the skinned label and the tab strip as they reach the screen, and the two
// that answer taps: the scroll bar, which its owner moves, and the tab strip, which changes page.
#include <algorithm>

#include <gtest/gtest.h>
#include <skins/vemo_skins.h>
#include <win/window.h>

#include "demo_fixture.h"
#include "shot_checks.h"

namespace vemo::controldemo::testing {
namespace {

constexpr COLORREF kScrollFace = RGB(192, 192, 192);
constexpr COLORREF kScrollTrack = RGB(224, 224, 224);

TEST_F(DemoOnScreen, ProgressBarIsFilledToItsPosition) {
  const int mid = (kProgress.top + kProgress.bottom) / 2;
  const int edge = kProgress.left + kProgress.Width() * kProgressPercent / 100;
  EXPECT_EQ(shot_.At(kProgress.left + 1, mid), kProgressBar);
  EXPECT_EQ(shot_.At(edge - 2, mid), kProgressBar);
  EXPECT_EQ(shot_.At(edge + 2, mid), kProgressBack);
  EXPECT_EQ(shot_.At(kProgress.right - 2, mid), kProgressBack);
}

TEST_F(DemoOnScreen, ScrollBarMovesAPageTowardsATapOnItsTrack) {
  const int mid = (kScrollBar.top + kScrollBar.bottom) / 2;
  // Scrolled to its end: the thumb ends at the right arrow (no longer than the bar is high).
  const int near_end = kScrollBar.right - kScrollBar.Height() - 6;
  const int third = kScrollBar.left + kScrollBar.Width() / 3;
  ASSERT_EQ(shot_.At(near_end, mid), kScrollFace);
  ASSERT_EQ(shot_.At(third, mid), kScrollTrack);

  ASSERT_TRUE(TapAndSettle({third, mid}));
  EXPECT_EQ(shot_.At(near_end, mid), kScrollTrack) << "the thumb stayed at the end";
  const Box middle_row{kScrollBar.left + kScrollBar.Width() / 2, mid, near_end, mid + 1};
  EXPECT_GT(CountColour(shot_, middle_row, kScrollFace), 10) << "the thumb did not move a page left";
}

TEST_F(DemoOnScreen, LabelIsDrawnInItsColour) {
  EXPECT_GT(CountColour(shot_, kLabel, kLabelText), 30);
  EXPECT_EQ(CountColour(shot_, Box{kLabel.left, kLabel.bottom, kLabel.right, kLabel.bottom + 4}, kLabelText), 0)
      << "the label spills out of its rectangle";
}

TEST_F(DemoOnScreen, TabStripShowsOnePageAndChangesPageOnATitleTap) {
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  const HWND first = InSession([&] { return GetDlgItem(dialog_, kIdTabPage1); });
  const HWND second = InSession([&] { return GetDlgItem(dialog_, kIdTabPage2); });
  const auto visible = [](HWND page) { return InSession([page] { return IsWindowVisible(page); }); };
  ASSERT_TRUE(first && second);
  // Outer edges of the two titles (2 px lines centred on the edge), half way down the title row.
  const int row = kTabs.top + kTabTitleHeight / 2;
  const int first_left = kTabs.left;
  const int second_right = kTabs.left + 2 * kTabTitleWidth - 1;
  EXPECT_TRUE(visible(first));
  EXPECT_FALSE(visible(second));
  EXPECT_EQ(shot_.At(first_left, row), skin->crTabSelected);
  EXPECT_EQ(shot_.At(second_right, row), skin->crTab);
  EXPECT_GT(CountColour(shot_, kTabPage, kTabPageText), 20) << "the first page shows no text";

  ASSERT_TRUE(TapAndSettle({kTabs.left + kTabTitleWidth + kTabTitleWidth / 2, row}));
  EXPECT_FALSE(visible(first));
  EXPECT_TRUE(visible(second));
  EXPECT_EQ(shot_.At(first_left, row), skin->crTab);
  EXPECT_EQ(shot_.At(second_right, row), skin->crTabSelected);
  EXPECT_GT(CountColour(shot_, kTabPage, kTabPageText), 20) << "the second page shows no text";
}

TEST_F(DemoOnScreen, SliderThumbStandsAtItsPositionOnTheGroove) {
  const std::optional<Picture> thumb = LoadSkinPicture(kSliderThumb);
  ASSERT_TRUE(thumb.has_value());
  const int travel = kSlider.Width() - thumb->width;
  const int strip = std::max(kSlider.Height(), thumb->height);
  const POINT at{kSlider.left + travel * kSliderPos / kSliderRange, kSlider.top + (strip - thumb->height) / 2};
  EXPECT_EQ(ComparePicture(shot_, *thumb, at, Box{0, 0, thumb->width, thumb->height}, kSliderThumbKey, std::nullopt),
            "");
  // The thumb's keyed corner shows the screen behind it, not the key colour.
  ASSERT_EQ(thumb->At(0, 0), kSliderThumbKey);
  EXPECT_EQ(shot_.At(at.x, at.y), kBackground);
  const int groove_y = (kSlider.top + kSlider.bottom) / 2;
  EXPECT_EQ(shot_.At(kSlider.left + 2, groove_y), kSliderGroove);
  EXPECT_EQ(shot_.At(kSlider.right - 3, groove_y), kSliderGroove);
}

TEST_F(DemoOnScreen, SliderThumbFollowsADragAndStopsAtTheEnd) {
  const std::optional<Picture> thumb = LoadSkinPicture(kSliderThumb);
  ASSERT_TRUE(thumb.has_value());
  const int travel = kSlider.Width() - thumb->width;
  const int top = kSlider.top + (std::max(kSlider.Height(), thumb->height) - thumb->height) / 2;
  const POINT grip{kSlider.left + travel * kSliderPos / kSliderRange + thumb->width / 2, top + thumb->height / 2};
  // Past the right end: the thumb stops with its right edge at the slider's.
  ASSERT_TRUE(DragAndSettle(grip, {kSlider.right + 60, grip.y}));
  EXPECT_EQ(ComparePicture(shot_, *thumb, {kSlider.left + travel, top}, Box{0, 0, thumb->width, thumb->height},
                           kSliderThumbKey, std::nullopt),
            "");
  EXPECT_EQ(shot_.At(grip.x, (kSlider.top + kSlider.bottom) / 2), kSliderGroove) << "the thumb was left behind";
}

}  // namespace
}  // namespace vemo::controldemo::testing
