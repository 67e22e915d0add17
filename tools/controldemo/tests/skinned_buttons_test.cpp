// The skinned buttons and what they open: images from the skin in their places with the keyed
// colour showing the screen behind, the pop-up menu and the framed dialog.
#include <vector>

#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <skins/vemo_skins.h>
#include <win/window.h>

#include "demo_fixture.h"
#include "shot_checks.h"

namespace vemo::controldemo::testing {
namespace {

constexpr COLORREF kMagenta = 0x00FF00FF;
// The pop-up menu's own background colour.
constexpr COLORREF kMenuBack = 0x009A3C3C;

POINT CentreOf(const wchar_t* image, POINT at) {
  const std::optional<Picture> picture = LoadSkinPicture(image);
  return picture ? POINT{at.x + picture->width / 2, at.y + picture->height / 2} : at;
}

TEST_F(DemoOnScreen, SkinnedButtonsShowTheirImagesOverTheScreen) {
  struct Shown {
    const wchar_t* image;
    POINT at;
    bool caption;  // the caption lies over the middle of the image
  };
  const Shown buttons[] = {
      {kCoolTextImage, kCoolText, true},
      {kCoolPlayImage, kCoolPlay, false},
      {kMenuButtonImage, kMenuButton, false},
      {kCoolTextImage, kDialogButton, true},
  };
  const COLORREF caption = CVemoSkins::GetSkinInfo()->crPopupText;
  for (const Shown& button : buttons) {
    const std::optional<Picture> picture = LoadSkinPicture(button.image);
    ASSERT_TRUE(picture.has_value());
    // Without a caption the whole image; with one, its edges, which the caption leaves alone.
    const Box whole{0, 0, picture->width, picture->height};
    const Box top_edge{0, 0, picture->width, 8};
    const Box left_edge{0, 0, 8, picture->height};
    for (const Box& part : button.caption ? std::vector<Box>{top_edge, left_edge} : std::vector<Box>{whole}) {
      EXPECT_EQ(ComparePicture(shot_, *picture, button.at, part, kMagenta, kBackground), "")
          << "button at " << button.at.x << "," << button.at.y;
    }
    if (button.caption) {
      const Box middle{button.at.x + 8, button.at.y + 8, button.at.x + picture->width - 8,
                       button.at.y + picture->height - 8};
      EXPECT_GT(CountColour(shot_, middle, caption), 20) << "no caption on the button at " << button.at.x;
    }
  }
}

TEST_F(DemoOnScreen, MenuButtonOpensThePopUpMenuAndATapElsewhereClosesIt) {
  // Four rows (three commands of 40 and a separator of 2) in a frame of 4.
  const Box menu{kMenuAt.x, kMenuAt.y, kMenuAt.x + kMenuWidth, kMenuAt.y + 3 * 40 + 2 + 4};
  ASSERT_EQ(CountColour(shot_, menu, kMenuBack), 0);
  const Shot before = shot_;

  ASSERT_TRUE(TapAndSettle(CentreOf(kMenuButtonImage, kMenuButton)));
  EXPECT_GT(CountColour(shot_, menu, kMenuBack), menu.Width() * menu.Height() / 2) << "no menu at its place";
  EXPECT_GT(CountIn(shot_, Box{menu.left + 10, menu.top + 2, menu.right - 10, menu.top + 42},
                    [](COLORREF c) { return c == 0x00FFFFFF; }),
            20)
      << "the first row has no text";

  // The title band: no control there, so the tap only closes the menu.
  ASSERT_TRUE(TapAndSettle({kTitleBand.right - 20, (kTitleBand.top + kTitleBand.bottom) / 2}));
  EXPECT_EQ(CountColour(shot_, menu, kMenuBack), 0) << "the menu stayed open";
  EXPECT_EQ(shot_.At(kSlider.left + 2, (kSlider.top + kSlider.bottom) / 2), kSliderGroove)
      << "the screen under the menu was not restored";
  // Every pixel under the menu comes back as it was, the controls' own (the progress bar) included.
  int changed = 0;
  for (int y = menu.top; y < menu.bottom; ++y) {
    for (int x = menu.left; x < menu.right; ++x) changed += shot_.At(x, y) != before.At(x, y) ? 1 : 0;
  }
  EXPECT_EQ(changed, 0) << "pixels under the closed menu differ from before it opened";
}

TEST_F(DemoOnScreen, DialogButtonOpensTheFramedDialogWhoseCloseButtonEndsIt) {
  const std::optional<Picture> frame = LoadSkinPicture(L"DLG_BK");
  const std::optional<Picture> ok = LoadSkinPicture(L"DLG_OK");
  ASSERT_TRUE(frame && ok);
  const COLORREF body = frame->At(20, 60);
  const COLORREF title_buttons = frame->At(65, 26);

  ASSERT_TRUE(TapAndSettle(CentreOf(kCoolTextImage, kDialogButton)));
  const HWND framed = InSession([] { return FindWindow(CDialog::kClassName, kFramedTitle); });
  ASSERT_NE(framed, nullptr);
  EXPECT_TRUE(InSession([framed] { return IsWindowVisible(framed); }));
  // The frame's corner as a plain copy, the body in the frame's colour, the title in yellow and
  // the OK button's image on the title bar's colour.
  EXPECT_EQ(ComparePicture(shot_, *frame, {kFramed.left, kFramed.top}, Box{0, 0, 65, 52}, 0xFFFFFFFF, std::nullopt),
            "");
  EXPECT_EQ(shot_.At(kFramed.left + kFramed.Width() / 2, kFramed.bottom - 30), body);
  EXPECT_GT(
      CountColour(shot_, Box{kFramed.left + 65, kFramed.top + 7, kFramed.right - 102, kFramed.top + 37}, 0x0000FFFF),
      20)
      << "no title";
  EXPECT_EQ(ComparePicture(shot_, *ok, {kFramed.right - 102, kFramed.top + 7}, Box{0, 0, ok->width, ok->height},
                           kMagenta, title_buttons),
            "");

  // Close sits at the right end of the title bar, 44 x 33.
  ASSERT_TRUE(TapAndSettle({kFramed.right - 51 + 22, kFramed.top + 7 + 16}));
  EXPECT_FALSE(InSession([framed] { return IsWindow(framed) && IsWindowVisible(framed); }))
      << "Close did not end the dialog";
  EXPECT_NE(shot_.At(kFramed.left + kFramed.Width() / 2, kFramed.bottom - 30), body);
  EXPECT_TRUE(InSession([&] { return IsWindowVisible(dialog_); }));
}

}  // namespace
}  // namespace vemo::controldemo::testing
