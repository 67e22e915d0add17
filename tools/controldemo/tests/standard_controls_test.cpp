// The platform's standard controls as they reach the screen: each in its place, in its state,
// on the light panel the dialog gives them.
#include <gtest/gtest.h>

#include "demo_fixture.h"
#include "shot_checks.h"

namespace vemo::controldemo::testing {
namespace {

constexpr COLORREF kButtonFace = RGB(192, 192, 192);
constexpr COLORREF kFrameGrey = RGB(128, 128, 128);

TEST_F(DemoOnScreen, ScreenIsTheWholeDisplayOnTheDemoBackground) {
  EXPECT_EQ(shot_.width, kScreenWidth);
  EXPECT_EQ(shot_.height, kScreenHeight);
  // The gaps between the columns show the background and nothing else.
  EXPECT_EQ(CountColour(shot_, Box{262, 44, 266, 472}, kBackground), 4 * 428);
  EXPECT_GT(CountIn(shot_, kTitleBand, [](COLORREF c) { return c == kTitleText; }), 50) << "no title drawn";
}

TEST_F(DemoOnScreen, StandardButtonsShowTheirStates) {
  struct Mark {
    const char* name;
    Box control;
    bool checked;
  };
  const Mark marks[] = {
      {"checked box", kCheckOn, true},
      {"unchecked box", kCheckOff, false},
      {"checked radio", kRadioOn, true},
      {"unchecked radio", kRadioOff, false},
  };
  for (const Mark& mark : marks) {
    // The inside of the mark, leaving out its frame.
    const int top = MarkTop(mark.control);
    const Box inside{mark.control.left + 2, top + 2, mark.control.left + kMarkSize - 2, top + kMarkSize - 2};
    const int ink = CountIn(shot_, inside, IsDark);
    if (mark.checked) {
      EXPECT_GT(ink, 4) << mark.name << " shows no mark";
    } else {
      EXPECT_EQ(ink, 0) << mark.name << " shows a mark";
    }
    // The label beside the mark.
    const Box label{mark.control.left + kMarkSize + 4, mark.control.top, mark.control.right, mark.control.bottom};
    EXPECT_GT(CountIn(shot_, label, IsDark), 10) << mark.name << " has no label";
    EXPECT_EQ(shot_.At(mark.control.right - 2, mark.control.top + 1), kPanel) << mark.name << " is not on the panel";
  }

  EXPECT_EQ(shot_.At(kPush.left + 4, kPush.top + 4), kButtonFace);
  EXPECT_EQ(shot_.At(kPush.right - 5, kPush.bottom - 5), kButtonFace);
  EXPECT_GT(CountIn(shot_, kPush, IsDark), 30) << "the push button has no caption";
}

TEST_F(DemoOnScreen, StaticAndGroupBoxSitOnThePanel) {
  EXPECT_GT(CountIn(shot_, kStatic, IsDark), 30) << "the static shows no text";
  EXPECT_EQ(shot_.At(kStatic.right - 1, kStatic.bottom - 1), kPanel);
  // The group box frames the panel and writes its caption into the top edge, but leaves the
  // controls inside it alone.
  EXPECT_EQ(shot_.At(kGroup.left, kGroup.top + 60), kFrameGrey);
  EXPECT_EQ(shot_.At(kGroup.right - 1, kGroup.top + 60), kFrameGrey);
  EXPECT_EQ(shot_.At(kGroup.left + 60, kGroup.bottom - 1), kFrameGrey);
  EXPECT_GT(CountIn(shot_, Box{kGroup.left + 8, kGroup.top, kGroup.left + 80, kGroup.top + 16}, IsDark), 20);
  EXPECT_EQ(shot_.At(kGroup.left + 4, kGroup.bottom - 6), kPanel);
  EXPECT_EQ(shot_.At(kPush.left + 4, kPush.top + 4), kButtonFace) << "the group box hides the button";
}

}  // namespace
}  // namespace vemo::controldemo::testing
