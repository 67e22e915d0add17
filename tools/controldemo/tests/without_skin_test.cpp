// The demo on a root without a skin: every skin image is missing, yet the screen comes up with
// the controls that need none, the skinned ones stay empty, and the program ends cleanly (the
// fixture checks the exit, which a sanitizer build fails on a leaked image or brush).
#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <win/window.h>

#include "demo_fixture.h"
#include "shot_checks.h"

namespace vemo::controldemo::testing {
namespace {

class DemoWithoutSkin : public DemoOnScreen {
 protected:
  bool WithSkin() const override { return false; }
};

TEST_F(DemoWithoutSkin, ShowsTheControlsThatNeedNoImagesAndLeavesTheOthersEmpty) {
  EXPECT_EQ(shot_.At(kPush.left + 4, kPush.top + 4), RGB(192, 192, 192));
  EXPECT_GT(CountIn(shot_, kStatic, IsDark), 30);
  EXPECT_EQ(shot_.At(kProgress.left + 1, (kProgress.top + kProgress.bottom) / 2), kProgressBar);
  // No button image: the screen's picture shows where the buttons would be.
  for (const POINT at : {kCoolText, kCoolPlay, kMenuButton, kDialogButton}) {
    EXPECT_EQ(shot_.At(at.x + 30, at.y + 30), kBackground) << "something drawn at " << at.x << "," << at.y;
  }
}

TEST_F(DemoWithoutSkin, FramedDialogWithoutItsImagesStillEndsWithEscape) {
  // Without its image the dialog button is a small square at its place.
  ASSERT_TRUE(TapAndSettle({kDialogButton.x + 4, kDialogButton.y + 4}));
  const HWND framed = InSession([] { return FindWindow(CDialog::kClassName, kFramedTitle); });
  ASSERT_NE(framed, nullptr) << "the dialog button did not open the dialog";
  ASSERT_TRUE(KeyAndSettle("Escape"));
  EXPECT_FALSE(InSession([framed] { return IsWindow(framed) && IsWindowVisible(framed); }));
}

}  // namespace
}  // namespace vemo::controldemo::testing
