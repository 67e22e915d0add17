// Dockel on a private X server against the simulated dock, tapped as the touch panel would: the
// playing screen with its glyph, times and progress, pausing, a category tab opening the browser,
// paging, a record that played nothing listed in grey, the hide timer, the shuffle menu and its
// icon, a media code with the browser open, a second start and the close. Shots are kept as
// artefacts.
#include <core/core_cmd.h>
#include <docksim/dock_simulator.h>
#include <win/messages.h>
#include <win/queue.h>

#include "dockel_layout.h"
#include "player_screen_test.h"

namespace vemo::dockel {
namespace {

using namespace vemo::sources;
using namespace std::chrono_literals;
using test::Near;
using test::Shot;
using test::WaitFor;

// The state glyph's middle when paused, left of the state line.
constexpr POINT kPausedGlyph{kStateLine.left - 28, (kStateLine.top + kStateLine.bottom) / 2};

class DockelOnScreen : public test::PlayerScreenTest {
 protected:
  DockelOnScreen() : PlayerScreenTest(kButtons) {}
  static POINT RowCentre(int row) { return InList(100, RowBox(row).top + kRowHeight / 2); }
  void StartDockel() {
    ASSERT_TRUE(dock_.IsReady());
    ASSERT_NO_FATAL_FAILURE(Start(DOCKEL_PROGRAM, APP_ID_PLAYER_DOCK, {"VEMO_COM5=" + dock_.DevicePath()}));
    ASSERT_TRUE(WaitFor([&] { return dock_.Status().state == docksim::PlayState::Playing; }));
    // The start-up ends with the status and the modes read back.
    ASSERT_TRUE(dock_.WaitForRequests(0x002F, 1, 10s));
  }

  docksim::DockSimulator dock_;
};

TEST_F(DockelOnScreen, PlaysPausesBrowsesAndPagesThroughACategory) {
  ASSERT_NO_FATAL_FAILURE(StartDockel());
  // Playing: the glyph in the info colour, the counter, the times, and a bar in the text colour.
  Shot shot = SettleUntil([&](const Shot& s) { return Near(s.At(kPlayingGlyph.x, kPlayingGlyph.y), Info()); },
                          "the playing glyph");
  Keep(shot, "dockel_playing");
  EXPECT_GT(test::CountNear(shot, kStateLine.Rect(), Info()), 80) << "playing text";
  EXPECT_GT(test::CountNear(shot, kRecordLine.Rect(), Text()), 80) << "record name";
  EXPECT_GT(test::CountNear(shot, kTitleLine.Rect(), Text()), 80) << "title";
  EXPECT_GT(test::CountNear(shot, kTimesLine.Rect(), Text()), 80) << "times";
  EXPECT_TRUE(Near(shot.At(kProgressBar.right - 20, kProgressBar.top + 10), Text())) << "progress bar body";
  for (const CATEGORY_TAB& tab : kTabs) {
    EXPECT_GT(test::CountNear(shot, tab.rect.Rect(), Info()), 60) << "tab " << tab.category;
  }

  // The dock's time notifications move the elapsed time and the bar on.
  const Shot started = shot;
  shot = SettleUntil(
      [&](const Shot& s) {
        return test::ChangedIn(s, started, kTimesLine.Rect()) > 20 &&
               test::CountNear(
                   s, RECT{kProgressBar.left + 4, kProgressBar.top + 3, kProgressBar.left + 6, kProgressBar.top + 8},
                   Info()) > 0;
      },
      "the time moving on");
  Keep(shot, "dockel_time");

  // Pause: an amber glyph.
  Tap(ButtonCentre(kIdPlay));
  ASSERT_TRUE(WaitFor([&] { return dock_.Status().state == docksim::PlayState::Paused; }));
  shot = SettleUntil([&](const Shot& s) { return Near(s.At(kPausedGlyph.x, kPausedGlyph.y), kPausedColour); },
                     "the paused glyph");
  Keep(shot, "dockel_paused");
  EXPECT_GT(test::CountNear(shot, kStateLine.Rect(), kPausedColour), 80) << "paused text";

  // Category 2 holds eleven records: the list shows a page of eight with the down arrow filled.
  const std::size_t names = dock_.CountRequests(0x001A);
  Tap(kTabs[1].rect.Centre());
  ASSERT_TRUE(WaitFor([&] { return dock_.CountRequests(0x001A) >= names + 11; }));
  shot = SettleUntil(
      [&](const Shot& s) { return BrowserShown(s) && Near(s.At(InList(380, 285).x, InList(380, 285).y), Info()); },
      "the list");
  Keep(shot, "dockel_browser");
  EXPECT_FALSE(Near(shot.At(InList(380, 30).x, InList(380, 30).y), Info())) << "the up arrow is only outlined";
  for (int row = 0; row < kRowsPerPage; ++row) {
    const Box b = RowBox(row);
    EXPECT_GT(test::CountNear(
                  shot, RECT{kListAt.x + b.left, kListAt.y + b.top, kListAt.x + b.right, kListAt.y + b.bottom}, kWhite),
              40)
        << "row " << row;
  }

  // Page down: three rows left, the up arrow filled, the down arrow only outlined.
  Tap(InList(380, 280));
  shot = SettleUntil([&](const Shot& s) { return Near(s.At(InList(380, 30).x, InList(380, 30).y), Info()); },
                     "the second page");
  Keep(shot, "dockel_browser_page2");
  EXPECT_FALSE(Near(shot.At(InList(380, 285).x, InList(380, 285).y), Info()));
  const Box fourth = RowBox(3);
  EXPECT_LT(test::CountNear(
                shot, RECT{kListAt.x + 5, kListAt.y + fourth.top, kListAt.x + 345, kListAt.y + fourth.bottom}, kWhite),
            5)
      << "no fourth row";

  // A record: it plays and the browser goes.
  Tap(RowCentre(1));
  ASSERT_TRUE(WaitFor([&] { return dock_.Status().playingCategory == 2 && dock_.Status().playingRecord == 9; }));
  shot = SettleUntil([&](const Shot& s) { return !BrowserShown(s); }, "the browser hidden");
  Keep(shot, "dockel_record_chosen");
}

TEST_F(DockelOnScreen, ARecordThatPlayedNothingIsGreyAndTheBrowserHidesByItsTimer) {
  ASSERT_NO_FATAL_FAILURE(StartDockel());
  Tap(kTabs[0].rect.Centre());
  ASSERT_TRUE(WaitFor([&] { return dock_.CountRequests(0x001A) >= 5; }));
  Settle();
  Tap(RowCentre(2));  // "Empty List"
  ASSERT_TRUE(WaitFor([&] { return dock_.Status().playingRecord == 2; }));
  ASSERT_TRUE(WaitFor([&] { return dock_.CountRequests(0x0035) >= 3; }));
  Settle();
  Tap(kTabs[0].rect.Centre());
  Shot shot = SettleUntil([&](const Shot& s) { return BrowserShown(s); }, "the list again");
  Keep(shot, "dockel_grey_record");
  const Box row = RowBox(2);
  const RECT rowRect{kListAt.x + row.left, kListAt.y + row.top, kListAt.x + row.right, kListAt.y + row.bottom};
  EXPECT_GT(test::CountNear(shot, rowRect, kGreyRecord, 12), 40) << "the empty record in grey";
  EXPECT_LT(test::CountNear(shot, rowRect, kWhite, 12), 5);

  // The hide timer (30 s on the unit) is fired here by the test: the browser goes and the
  // notifications are asked for again.
  const std::size_t requests = dock_.CountRequests(0x0026);
  vemo::test::InFreshProcess([&] {
    ::PostMessage(Window(), WM_TIMER, kHideBrowserTimer, 0);
    return true;
  });
  shot = SettleUntil([&](const Shot& s) { return !BrowserShown(s); }, "the browser hidden by its timer");
  EXPECT_TRUE(WaitFor([&] { return dock_.CountRequests(0x0026) > requests; }, 5s));
}

TEST_F(DockelOnScreen, TheShuffleMenuSetsTheModeAndShowsItsIconAndPlayClosesTheBrowser) {
  ASSERT_NO_FATAL_FAILURE(StartDockel());
  const Shot before = Settle();
  Tap(ButtonCentre(kIdMenu));
  Shot shot = SettleUntil(
      [&](const Shot& s) {
        return test::ChangedIn(s, before, RECT{400, 200, 800, 480}) > 1000;
      },
      "the menu");
  Keep(shot, "dockel_menu");
  Tap(POINT{600, 202 + 2 * 40 + 20});  // the third row: shuffle albums
  ASSERT_TRUE(WaitFor([&] { return dock_.Status().shuffle == 2; }, 10s));
  shot = SettleUntil([&](const Shot& s) { return test::ChangedIn(s, before, IconRect(kShuffleIconAt)) > 100; },
                     "the shuffle icon");
  Keep(shot, "dockel_shuffle");
  EXPECT_EQ(test::ChangedIn(shot, before, IconRect(kRepeatIconAt)), 0) << "no repeat icon";

  // Code 37 with the browser open: the browser closes and play/pause toggles.
  Tap(kTabs[3].rect.Centre());
  SettleUntil([&](const Shot& s) { return BrowserShown(s); }, "the browser");
  const auto state = dock_.Status().state;
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_PLAYER_DOCK, 0, CORE_CMD_PLAY);
  ASSERT_TRUE(WaitFor([&] { return dock_.Status().state != state; }));
  SettleUntil([&](const Shot& s) { return !BrowserShown(s); }, "the browser closed by code 37");
}

TEST_F(DockelOnScreen, ASecondStartRaisesTheFirstAndCloseLeavesTheMode) {
  ASSERT_NO_FATAL_FAILURE(StartDockel());
  test::ChildProcess second(DOCKEL_PROGRAM,
                            {"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11", "VEMO_COM5=" + dock_.DevicePath()});
  ASSERT_TRUE(second.WaitExit(20s).has_value());
  EXPECT_TRUE(program_->Running());
  EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_PLAYER_DOCK) != nullptr, true);

  vemo::test::SendAppMsgFromFreshProcess(APP_ID_PLAYER_DOCK, 0, CORE_CMD_EXIT);
  ASSERT_TRUE(program_->WaitExit(20s).has_value());
  EXPECT_GE(dock_.CountModeRequests(2), 1u);
  EXPECT_EQ(CVemoCore::GetAppStatus(APP_ID_PLAYER_DOCK), 0u);
}

}  // namespace
}  // namespace vemo::dockel
