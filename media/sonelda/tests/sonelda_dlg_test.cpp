// Sonelda's screen on the headless display and a fake message clock, with graphs that play
// nothing: keys, the source buttons, the cover picture, the menu's mode items and the clock.
#include <imaging/imaging.h>
#include <skins/vemo_skins.h>

#include <cairo.h>

#include "encoders.h"
#include "sonelda_screen_fixture.h"

namespace vemo::sonelda::testing {
namespace {

TEST_F(SoneldaScreen, ArrowsStepAndPageKeysTurnTheList) {
  for (int i = 0; i < 9; ++i) Track("NAND Flash/Audio/t" + std::to_string(i) + ".mp3");
  WithScreen([](CSoneldaDlg& dialog, const auto& settle) {
    ASSERT_EQ(dialog.Source().GetCount(), 9);
    EXPECT_EQ(dialog.Source().GetIndex(), 0);
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusPlaying);
    Key(VK_DOWN);
    settle(1200);
    EXPECT_EQ(dialog.Source().GetIndex(), 1);
    Key(VK_UP);
    settle(1200);
    Key(VK_UP);  // before the first: the last
    settle(1200);
    EXPECT_EQ(dialog.Source().GetIndex(), 8);
    EXPECT_EQ(dialog.ListPanel().GetFirstVisible(), 8);
    Key(VK_PRIOR);
    EXPECT_EQ(dialog.ListPanel().GetFirstVisible(), 2);
    Key(VK_PRIOR);
    EXPECT_EQ(dialog.ListPanel().GetFirstVisible(), 0);
    Key(VK_NEXT);
    EXPECT_EQ(dialog.ListPanel().GetFirstVisible(), 6);
  });
}

TEST_F(SoneldaScreen, TheCardButtonLoadsTheCardOnceAndThenStays) {
  Track("NAND Flash/Audio/local.mp3");
  Track("Storage Card/Songs/s1.mp3");
  Track("Storage Card/s2.mp3");
  WithScreen([](CSoneldaDlg& dialog, const auto& settle) {
    ASSERT_EQ(dialog.Source().GetCount(), 1);
    ::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, kIdSd, 0);
    settle(1500);
    EXPECT_EQ(dialog.Source().GetCount(), 2) << "the card's tree replaces the list";
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusPlaying);
    Key(VK_DOWN);
    settle(1200);
    ASSERT_EQ(dialog.Source().GetIndex(), 1);
    // The one card is the one in use: pressing again changes nothing.
    ::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, kIdSd, 0);
    settle(1500);
    EXPECT_EQ(dialog.Source().GetCount(), 2);
    EXPECT_EQ(dialog.Source().GetIndex(), 1);
    // Without a USB disk its button does nothing at all.
    ::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, kIdUsb, 0);
    settle(1500);
    EXPECT_EQ(dialog.Source().GetCount(), 2);
    // Local goes back to the audio folder.
    ::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, kIdLocal, 0);
    settle(1500);
    EXPECT_EQ(dialog.Source().GetCount(), 1);
  });
}

TEST_F(SoneldaScreen, TheArtistsCoverShowsAndATagCannotLeaveThePictureFolder) {
  Track("NAND Flash/Audio/a.mp3", "Abba");
  Track("NAND Flash/Audio/b.mp3", "../Abba");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 160);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1.0, 0.5, 0.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  const auto jpeg = imaging::testkit::EncodeJpeg(surface, 95);
  cairo_surface_destroy(surface);
  session_.WriteFile("Vemo/Photo/Abba.jpg", std::string(jpeg.begin(), jpeg.end()));
  WithScreen([](CSoneldaDlg& dialog, const auto& settle) {
    const HWND w = dialog.GetSafeHwnd();
    const COLORREF centre =
        Shown(w, (kCoverRect.left + kCoverRect.right) / 2, (kCoverRect.top + kCoverRect.bottom) / 2);
    EXPECT_NEAR(GetRValue(centre), 255, 8);
    EXPECT_NEAR(GetGValue(centre), 128, 8);
    EXPECT_NEAR(GetBValue(centre), 0, 8);
    // "../Abba" is looked for as "Abba" in the same folder, never one folder up.
    Key(VK_DOWN);
    settle(1200);
    ASSERT_EQ(dialog.Source().GetIndex(), 1);
    EXPECT_EQ(Shown(w, (kCoverRect.left + kCoverRect.right) / 2, (kCoverRect.top + kCoverRect.bottom) / 2), centre);
  });
}

TEST_F(SoneldaScreen, ModeItemsAndCodesSetTheEnginesMode) {
  Track("NAND Flash/Audio/a.mp3");
  WithScreen([](CSoneldaDlg& dialog, const auto&) {
    const HWND w = dialog.GetSafeHwnd();
    struct Case {
      UINT message;
      WPARAM value;
      PLAY_MODE mode;
    };
    for (const Case& c :
         {Case{WM_COMMAND, kIdShuffle, PLAY_MODE_SHUFFLE}, Case{WM_COMMAND, kIdRepeat, PLAY_MODE_REPEAT_ONE},
          Case{WM_COMMAND, kIdScan, PLAY_MODE_SCAN}, Case{WM_CORE_COMMAND, CORE_CMD_RAND, PLAY_MODE_SHUFFLE},
          Case{WM_CORE_COMMAND, CORE_CMD_CIRCLE, PLAY_MODE_REPEAT_ONE},
          Case{WM_CORE_COMMAND, CORE_CMD_SCAN, PLAY_MODE_SCAN}}) {
      ::SendMessage(w, c.message, c.value, 0);
      EXPECT_EQ(dialog.Source().Engine().GetPlayMode(), c.mode) << c.value;
    }
  });
}

// The clock's pixels, to see that a new time is drawn and not only kept.
std::vector<COLORREF> ClockPixels(HWND w) {
  std::vector<COLORREF> pixels;
  for (int y = kClockRect.top; y < kClockRect.bottom; y += 2)
    for (int x = kClockRect.left; x < kClockRect.right; x += 2) pixels.push_back(Shown(w, x, y));
  return pixels;
}

// The skin library puts the configured zone in force when it loads, so it is loaded first and the
// time is set in that zone.
void SetSessionTime(WORD hour, WORD minute) {
  CVemoSkins::GetSkinInfo();
  const SYSTEMTIME at{2026, 12, 4, 17, hour, minute, 10, 0};
  ASSERT_TRUE(::SetLocalTime(&at));
}

TEST_F(SoneldaScreen, TheClockShowsTwentyFourHourTimeAndIsRedrawnEveryThirtySeconds) {
  WithScreen([] { SetSessionTime(23, 5); },
             [](CSoneldaDlg& dialog, const auto& settle) {
               const HWND w = dialog.GetSafeHwnd();
               EXPECT_EQ(dialog.ClockShown(), L"23:05");
               const std::vector<COLORREF> before = ClockPixels(w);
               SetSessionTime(7, 41);
               settle(30000 - 1200 - 100);  // the screen has run 1.2 s already
               EXPECT_EQ(dialog.ClockShown(), L"23:05") << "redrawn before its 30 s";
               EXPECT_EQ(ClockPixels(w), before);
               settle(200);
               EXPECT_EQ(dialog.ClockShown(), L"07:41");
               EXPECT_NE(ClockPixels(w), before);
               SetSessionTime(23, 5);
               settle(30000);
               EXPECT_EQ(ClockPixels(w), before) << "every 30 s, not once";
             });
}

}  // namespace
}  // namespace vemo::sonelda::testing
