// The video player's screen on the headless display and a fake message clock, with a player that
// records what it is asked: the bar, full screen, seeking, the list's end, the overlay escape and
// the hand-over of a new list.
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <gdi/escape.h>
#include <mfc/wnd.h>
#include <support/window_session.h>
#include <sys/clock.h>
#include <win/input.h>
#include <win/queue.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "cinevo_dlg.h"
#include "layout.h"
#include "video_hand_over.h"

namespace vemo::cinevo {
namespace {

namespace fs = std::filesystem;

// Stands in for the graph: state is 0 stopped, 1 paused, 2 running, and GetState gives -1 while
// there is no list. Commands are logged in call order, so a test can compare the whole sequence;
// SetWindows, HandleGraphEvents, FitVideoWindow and the getters stay out of the log so that they
// cannot disturb it.
class FakePlayer : public CGraphPlayer {
 public:
  std::vector<std::string> calls;
  std::vector<std::wstring> paths;
  int state = 0;
  int duration = 600;
  int position = 0;

  void SetWindows(HWND, HWND) override {}
  HRESULT SetPlayList(const std::vector<std::wstring>& list) override {
    calls.push_back("SetPlayList");
    paths = list;
    state = 0;
    return S_OK;
  }
  const wchar_t* GetCurrentFile() const override { return paths.empty() ? nullptr : paths[0].c_str(); }
  HRESULT Next() override { return Record("Next"); }
  HRESULT Prev() override { return Record("Prev"); }
  HRESULT Run() override {
    // Without a list the call is still logged, but nothing starts running.
    if (!paths.empty()) state = 2;
    return Record("Run");
  }
  HRESULT Pause() override {
    // Only a running player becomes paused; a stopped one stays at 0.
    if (state == 2) state = 1;
    return Record("Pause");
  }
  HRESULT Stop() override {
    state = 0;
    return Record("Stop");
  }
  int GetPosition() override { return position; }
  int GetDuration() override { return paths.empty() ? 0 : duration; }
  int SetPosition(int seconds) override {
    position = seconds;
    calls.push_back("SetPosition " + std::to_string(seconds));
    return 1;
  }
  int GetState() override { return paths.empty() ? -1 : state; }
  int HandleGraphEvents() override { return 1; }
  HRESULT FitVideoWindow() override { return S_OK; }

 private:
  HRESULT Record(const char* name) {
    calls.emplace_back(name);
    return S_OK;
  }
};

void Pump() {
  MSG msg;
  // The bound ends the loop even when handling messages keeps bringing new ones.
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    // A message taken by a window's pre-translation must not be dispatched as well, or it would be
    // handled twice.
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void Tap(int x, int y) {
  // Press and release are both queued before the pump, so their handlers have run when Tap
  // returns.
  win::InjectMouse(WM_LBUTTONDOWN, POINT{x, y}, MK_LBUTTON);
  win::InjectMouse(WM_LBUTTONUP, POINT{x, y}, 0);
  Pump();
}

std::vector<std::uint32_t> OverlayValues() {
  std::vector<std::uint32_t> values;
  for (const auto& record : gdi::RecordedEscapes()) {
    std::uint32_t value = 0;
    // Other escapes and inputs of another size are skipped, so the copy below always reads exactly
    // four bytes.
    if (record.escape == kOverlayEscape && record.input.size() == 4) {
      std::memcpy(&value, record.input.data(), 4);
      values.push_back(value);
    }
  }
  return values;
}

class CinevoScreen : public test::WindowSessionTest {
 protected:
  void HandOver(const std::vector<std::wstring>& paths) { testing::HandOver(session_, paths); }
  fs::path ListFile() const { return testing::HandOverFile(session_); }

  // Runs body on a screen whose first load is already done, so a test must call HandOver before
  // this.
  template <typename Body>
  void WithScreen(Body body) {
    InChild([&body] {
      // Declared outside the inner block so that it outlives the dialog, and detached from the
      // message queue before it goes away.
      FakeClock clock;
      win::UseMessageClock(&clock);
      {
        auto owned = std::make_unique<FakePlayer>();
        // Taken before the move: the dialog owns the player from then on, and the reference holds
        // as long as the dialog does.
        FakePlayer& player = *owned;
        CCinevoDlg dialog(std::move(owned));
        ASSERT_TRUE(dialog.Create(kTemplate, nullptr));
        Pump();
        // The fake clock moves only here, so the load timer cannot fire early; one millisecond
        // past its time makes it due for the next pump.
        clock.Advance(kLoadMs + 1);
        Pump();
        body(dialog, player, clock);
        dialog.DestroyWindow();
      }
      win::UseMessageClock(nullptr);
    });
  }
};

bool BarShown(CCinevoDlg& dialog) { return dialog.Bar().IsWindowVisible(); }
SIZE ViewSize(CCinevoDlg& dialog) {
  CRect r;
  dialog.View().GetClientRect(&r);
  return SIZE{r.Width(), r.Height()};
}

TEST_F(CinevoScreen, HandedOverListPlaysAndItsFileIsGone) {
  // The '|' in the second name must come through as part of the path, not split it in two.
  HandOver({L"\\Films\\a.mp4", L"\\Films\\b|c.mp4"});
  WithScreen([this](CCinevoDlg& dialog, FakePlayer& player, FakeClock&) {
    EXPECT_EQ(player.paths, (std::vector<std::wstring>{L"\\Films\\a.mp4", L"\\Films\\b|c.mp4"}));
    EXPECT_EQ(player.state, 2);
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusPlaying);
    EXPECT_FALSE(fs::exists(ListFile()));
    EXPECT_TRUE(BarShown(dialog));
  });
}

TEST_F(CinevoScreen, CodeMp4ReplacesTheListATenthOfASecondLater) {
  HandOver({L"\\Films\\a.mp4"});
  WithScreen([this](CCinevoDlg& dialog, FakePlayer& player, FakeClock& clock) {
    HandOver({L"\\Films\\new.mp4"});
    ::PostMessage(dialog.GetSafeHwnd(), WM_CORE_COMMAND, CORE_CMD_MP4, 0);
    Pump();
    // Ten milliseconds short of the delay the old list must still be there; the 20 added below end
    // ten past it.
    clock.Advance(kLoadMs - 10);
    Pump();
    EXPECT_EQ(player.paths, std::vector<std::wstring>{L"\\Films\\a.mp4"});
    clock.Advance(20);
    Pump();
    EXPECT_EQ(player.paths, std::vector<std::wstring>{L"\\Films\\new.mp4"});
    EXPECT_FALSE(fs::exists(ListFile()));
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusPlaying);
  });
}

TEST_F(CinevoScreen, TapOnThePlayingVideoGoesFullScreenAndBackWhilePausedItDoesNot) {
  HandOver({L"\\Films\\a.mp4"});
  WithScreen([](CCinevoDlg& dialog, FakePlayer& player, FakeClock&) {
    ASSERT_TRUE(BarShown(dialog));
    // The view passes the press to its parent as WM_VIEW_CLICK, with 1 from the normal view and 0
    // from full screen. The point lies inside the view at both sizes.
    Tap(400, 200);
    EXPECT_FALSE(BarShown(dialog));
    EXPECT_EQ(ViewSize(dialog).cx, 790);
    EXPECT_EQ(ViewSize(dialog).cy, 470);
    Tap(400, 200);  // on the full-screen video: back with the bar
    EXPECT_TRUE(BarShown(dialog));
    EXPECT_EQ(ViewSize(dialog).cx, 800);
    EXPECT_EQ(ViewSize(dialog).cy, 394);

    // Set behind the dialog's back, so the tap has to ask the player for its state.
    player.state = 1;
    Tap(400, 200);
    EXPECT_TRUE(BarShown(dialog));
    EXPECT_EQ(ViewSize(dialog).cy, 394);

    // Enter brings the bar back after it hid itself.
    player.state = 2;
    Tap(400, 200);
    ASSERT_FALSE(BarShown(dialog));
    win::InjectKey(WM_KEYDOWN, VK_RETURN);
    win::InjectKey(WM_KEYUP, VK_RETURN);
    Pump();
    EXPECT_TRUE(BarShown(dialog));
  });
}

TEST_F(CinevoScreen, BarHidesAfterThreeSecondsOnlyWhileActiveAndPlaying) {
  HandOver({L"\\Films\\a.mp4"});
  WithScreen([](CCinevoDlg& dialog, FakePlayer&, FakeClock& clock) {
    // Drops what loading recorded, so that the values below come from SetActive alone.
    gdi::ClearRecordedEscapes();
    dialog.Controller().SetActive(FALSE);
    EXPECT_EQ(OverlayValues(), std::vector<std::uint32_t>{0});
    // Three times the hiding delay, so a timer still running would have hidden the bar by now.
    clock.Advance(kHideMs * 3);
    Pump();
    EXPECT_TRUE(BarShown(dialog)) << "another program is in front: the bar stays";
    dialog.Controller().SetActive(TRUE);
    EXPECT_EQ(OverlayValues(), (std::vector<std::uint32_t>{0, 255}));
    clock.Advance(kHideMs + 10);
    Pump();
    EXPECT_FALSE(BarShown(dialog));
    EXPECT_EQ(OverlayValues().back(), 255u) << "full screen while active";
  });
}

TEST_F(CinevoScreen, SliderReleasePlaysAtThatShareOfTheVideo) {
  HandOver({L"\\Films\\a.mp4"});
  WithScreen([](CCinevoDlg& dialog, FakePlayer& player, FakeClock&) {
    ::SendMessage(dialog.GetSafeHwnd(), WM_FILE_OPENED, 0, 0);
    player.state = 1;  // paused before the drag
    // Set by hand because the dialog did not see the change above; the playing status at the end
    // must then come from the release.
    CVemoCore::SetAppStatus(kAppId, kStatusIdle);
    player.calls.clear();
    const HWND bar = dialog.Bar().GetSafeHwnd();
    ::SendMessage(bar, WM_COOLSLIDER_POS, 40, 0);
    ::SendMessage(bar, WM_COOLSLIDER_POS, 50, 1);
    // The release at 50 of 100 in a 600 s video seeks to 600 * 50 / 100 = 300. The drag step at 40
    // would have been 240, and it must not seek.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Pause", "SetPosition 300", "Run"}));
    EXPECT_EQ(player.state, 2);
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusPlaying);
  });
}

TEST_F(CinevoScreen, TheListsEndRewindsAndClearsTheBusyBit) {
  HandOver({L"\\Films\\a.mp4"});
  WithScreen([](CCinevoDlg& dialog, FakePlayer& player, FakeClock&) {
    ASSERT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusPlaying);
    player.calls.clear();
    ::SendMessage(dialog.GetSafeHwnd(), WM_PLAYLIST_END, 0, 0);
    // The order counts: the position goes back to 0 before the stop, and no Run follows, so the
    // list does not start over.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Pause", "SetPosition 0", "Stop"}));
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusIdle);
  });
}

TEST_F(CinevoScreen, MediaKeysAndIgnoredCodes) {
  HandOver({L"\\Films\\a.mp4"});
  WithScreen([](CCinevoDlg& dialog, FakePlayer& player, FakeClock&) {
    const HWND w = dialog.GetSafeHwnd();
    // SendMessage returns after the handler has run, so the checks need no pump.
    const auto send = [w](unsigned long code) { ::SendMessage(w, WM_CORE_COMMAND, code, 0); };
    send(CORE_CMD_PAUSE);
    EXPECT_EQ(player.state, 1);
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusIdle);
    // A toggle would bring the state back to 2 here.
    send(CORE_CMD_PAUSE);  // only while running
    EXPECT_EQ(player.state, 1);
    send(CORE_CMD_PLAY);
    EXPECT_EQ(player.state, 2);
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), kStatusPlaying);
    player.calls.clear();
    // None of these codes may reach the player, not even as a call without effect.
    for (unsigned long code : {4ul, 94ul, 95ul, 3ul}) send(code);
    EXPECT_TRUE(player.calls.empty());
    send(CORE_CMD_NEXT);
    send(CORE_CMD_PREV);
    // Both are passed on even though the list has one entry; the log was empty before them, so
    // nothing else was called.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Next", "Prev"}));
    EXPECT_TRUE(BarShown(dialog));
  });
}

}  // namespace
}  // namespace vemo::cinevo
