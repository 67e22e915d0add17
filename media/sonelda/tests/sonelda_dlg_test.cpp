// Sonelda's screen on the headless display and a fake message clock, with graphs that play
// nothing: keys, the source buttons, the cover picture and the menu's mode items.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <imaging/imaging.h>
#include <mfc/wnd.h>
#include <support/window_session.h>
#include <sys/clock.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>

#include "encoders.h"
#include "layout.h"
#include "media_maker.h"
#include "sonelda_dlg.h"

namespace vemo::sonelda {
namespace {

namespace fs = std::filesystem;
using media::REFERENCE_TIME;

// A graph that accepts every file and keeps the state it is told.
class SilentGraph final : public media::IMediaGraph {
 public:
  HRESULT RenderFile(const wchar_t*) override { return S_OK; }
  HRESULT Run() override { return Set(media::State_Running); }
  HRESULT Pause() override { return Set(media::State_Paused); }
  HRESULT Stop() override { return Set(media::State_Stopped); }
  HRESULT StopWhenReady() override { return Stop(); }
  HRESULT GetState(long, media::OAFilterState* state) override {
    *state = state_;
    return S_OK;
  }
  HRESULT GetCurrentPosition(REFERENCE_TIME* position) override {
    *position = 0;
    return S_OK;
  }
  HRESULT SetCurrentPosition(REFERENCE_TIME) override { return S_OK; }
  HRESULT GetDuration(REFERENCE_TIME* duration) override {
    *duration = 200 * media::kUnitsPerSecond;
    return S_OK;
  }
  HRESULT SetNotifyWindow(HWND, UINT, LONG_PTR) override { return S_OK; }
  HRESULT GetEvent(long*, LONG_PTR*, LONG_PTR*, long) override { return E_ABORT; }
  HRESULT FreeEventParams(long, LONG_PTR, LONG_PTR) override { return S_OK; }

 private:
  HRESULT Set(media::OAFilterState state) {
    state_ = state;
    return S_OK;
  }
  media::OAFilterState state_ = media::State_Stopped;
};

class SilentHost final : public WindowAudioHost {
 public:
  std::unique_ptr<media::IMediaGraph> CreateGraph() override { return std::make_unique<SilentGraph>(); }
};

void Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void Key(UINT vk) {
  win::InjectKey(WM_KEYDOWN, vk);
  win::InjectKey(WM_KEYUP, vk);
  Pump();
}

COLORREF Shown(HWND top, int x, int y) {
  const std::uint32_t p = win::CurrentHeadless()->Pixel(top, x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

class SoneldaScreen : public test::WindowSessionTest {
 protected:
  void SetUp() override {
    const fs::path vemo = session_.HostPath("Vemo");
    fs::create_directories(vemo);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", vemo / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", vemo / "Strings", fs::copy_options::recursive);
    fs::create_directories(session_.HostPath("NAND Flash/Audio"));
  }
  // A file the tag reader takes as an MP3, with an ID3 block naming its artist.
  void Track(const std::string& relative, const std::string& artist = "") {
    std::string bytes(400, '\0');
    const auto tag = test::Id3v1Block(fs::path(relative).stem().string(), artist);
    bytes.append(tag.begin(), tag.end());
    session_.WriteFile(relative, bytes);
  }

  // Runs the screen in a child on a fake clock, past its loading start and the track's start.
  template <typename Body>
  void WithScreen(Body body) {
    InChild([&body] {
      FakeClock clock;
      clock.SetTickCount(1'000'000);
      win::UseMessageClock(&clock);
      {
        CSoneldaDlg dialog(std::make_unique<SilentHost>());
        ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
        const auto settle = [&clock](DWORD ms) {
          for (DWORD step = 0; step < ms; step += 10) {
            clock.Advance(10);
            Pump();
          }
        };
        settle(1200);
        body(dialog, settle);
        dialog.DestroyWindow();
      }
      win::UseMessageClock(nullptr);
    });
  }
};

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

}  // namespace
}  // namespace vemo::sonelda
