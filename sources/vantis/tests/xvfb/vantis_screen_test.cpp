// Vantis on a private X server against the simulated interface box, tapped as the touch panel would:
// the playing screen in green, a category tab opening the browser and paging, the browser's hide
// timer, the shuffle menu (the command and a status request at once, the icon from the box's answer),
// a second start and the close that pauses twice. Shots are kept as artefacts.
#include <core/core_cmd.h>
#include <satsim/box_simulator.h>
#include <win/messages.h>
#include <win/queue.h>

#include "player_screen_test.h"
#include "vantis_layout.h"

namespace vemo::vantis {
namespace {

using namespace vemo::sources;
using namespace std::chrono_literals;
using test::Near;
using test::Shot;
using test::WaitFor;

class VantisOnScreen : public test::PlayerScreenTest {
 protected:
  VantisOnScreen() : PlayerScreenTest(kButtons) {}
  void StartVantis() {
    ASSERT_TRUE(box_.IsReady());
    box_.SetIdle();
    box_.SetStatusPeriod(500ms);
    ASSERT_NO_FATAL_FAILURE(Start(VANTIS_PROGRAM, APP_ID_PLAYER_DOCK, {"VEMO_COM5=" + box_.DevicePath()}));
    ASSERT_TRUE(WaitFor([&] { return box_.Status().playing; }));
    ASSERT_TRUE(box_.WaitForCode(0x0F, 1, 10s));
  }

  satsim::BoxSimulator box_;
};

TEST_F(VantisOnScreen, PlaysInGreenAndBrowsesACategoryPageByPage) {
  ASSERT_NO_FATAL_FAILURE(StartVantis());
  Shot shot =
      SettleUntil([&](const Shot& s) { return Near(s.At(kPlayingGlyph.x, kPlayingGlyph.y), kVantisPlayingColour); },
                  "the green playing glyph");
  Keep(shot, "vantis_playing");
  EXPECT_GT(test::CountNear(shot, kStateLine.Rect(), kVantisPlayingColour), 80) << "playing text";
  // The start-up plays a record without asking its name: the record line stays empty until one is chosen.
  EXPECT_GT(test::CountNear(shot, kTitleLine.Rect(), Text()), 80) << "title";
  EXPECT_GT(test::CountNear(shot, kArtistLine.Rect(), Text()), 80) << "artist";

  // Twelve singers: a page of eight with the down arrow filled, then the rest.
  Tap(kTabs[1].rect.Centre());
  ASSERT_TRUE(box_.WaitForCode(0x0A, 12, 20s));
  shot = SettleUntil(
      [&](const Shot& s) { return BrowserShown(s) && Near(s.At(InList(380, 285).x, InList(380, 285).y), Info()); },
      "the list");
  Keep(shot, "vantis_browser");
  Tap(InList(380, 280));
  shot = SettleUntil([&](const Shot& s) { return Near(s.At(InList(380, 30).x, InList(380, 30).y), Info()); },
                     "the second page");
  Keep(shot, "vantis_browser_page2");
  EXPECT_FALSE(Near(shot.At(InList(380, 285).x, InList(380, 285).y), Info()));

  // The hide timer (10 s on the unit), fired by the test.
  vemo::test::InFreshProcess([&] {
    ::PostMessage(Window(), WM_TIMER, kHideBrowserTimer, 0);
    return true;
  });
  SettleUntil([&](const Shot& s) { return !BrowserShown(s); }, "the browser hidden by its timer");
}

TEST_F(VantisOnScreen, ShuffleOnSendsTheCommandAndAStatusRequestAndTheIconFollows) {
  ASSERT_NO_FATAL_FAILURE(StartVantis());
  const Shot before = Settle();
  Tap(ButtonCentre(kIdMenu));
  SettleUntil([&](const Shot& s) { return test::ChangedIn(s, before, RECT{400, 200, 800, 400}) > 1000; }, "the menu");
  box_.ClearReceived();
  Tap(POINT{600, 202 + 40 + 20});  // the second row: shuffle on
  ASSERT_TRUE(box_.WaitForCode(0x10, 1, 10s));
  ASSERT_TRUE(box_.WaitForCode(0x00, 1, 5s));
  const auto frames = box_.Received();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0].Code(), 0x10);
  EXPECT_EQ(frames[1].Code(), 0x00);
  const Shot shot = SettleUntil(
      [&](const Shot& s) { return test::ChangedIn(s, before, IconRect(kShuffleIconAt)) > 100; }, "the shuffle icon");
  Keep(shot, "vantis_shuffle");
  EXPECT_EQ(test::ChangedIn(shot, before, IconRect(kRepeatIconAt)), 0) << "no repeat icon";
}

TEST_F(VantisOnScreen, ASecondStartRaisesTheFirstAndClosePausesTwice) {
  ASSERT_NO_FATAL_FAILURE(StartVantis());
  test::ChildProcess second(VANTIS_PROGRAM,
                            {"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11", "VEMO_COM5=" + box_.DevicePath()});
  ASSERT_TRUE(second.WaitExit(20s).has_value());
  EXPECT_TRUE(program_->Running());

  box_.ClearReceived();
  Tap(POINT{720 + 35, 10 + 25});  // the close button
  ASSERT_TRUE(program_->WaitExit(20s).has_value());
  EXPECT_GE(box_.CountCode(0x02), 2u);
  EXPECT_TRUE(box_.Status().paused);
}

}  // namespace
}  // namespace vemo::vantis
