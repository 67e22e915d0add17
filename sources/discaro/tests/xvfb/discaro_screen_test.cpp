// Discaro on a private X server with the real Manager between it and the simulated MCU: "$C:" lines
// redraw its fields, slots and status text; its buttons reach the MCU as keywords ("$gp0" then "$k-"
// for REPEAT, "$gd+" for DISC+); it switches the changer on at start unless its command line carries
// a status word, and off at close. Shots are kept as artefacts.
#include <support/app_message.h>
#include <support/fresh_process.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <win/window.h>

#include "discaro_layout.h"
#include "manager_process_fixture.h"
#include "source_screen.h"

namespace vemo::discaro {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::Near;
using test::Shot;

constexpr std::uint32_t Word(unsigned disc, unsigned track, unsigned minutes, unsigned seconds, unsigned modes = 0) {
  return disc << 28 | track << 20 | minutes << 14 | seconds << 8 | modes;
}

// The text buttons are 240 x 64 in the default skin.
POINT ButtonCentre(UINT id) {
  for (const ButtonSpec& b : kTextButtons) {
    if (b.id == id) return {b.at.x + 120, b.at.y + 32};
  }
  return {0, 0};
}
// The value half of a field, where only its number is drawn.
RECT ValueHalf(const RECT& field) { return {(field.left + field.right) / 2, field.top, field.right, field.bottom}; }

class DiscaroOnScreen : public manager::ManagerProcessTest {
 protected:
  void SetUp() override {
    ManagerProcessTest::SetUp();
    server_ = std::make_unique<test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    screen_ = std::make_unique<test::XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    ::setenv("DISPLAY", server_->display().c_str(), 1);
    ::setenv("VEMO_DISPLAY", "x11", 1);
    CVemoSkins::Init();
    manager_ = StartManager();
  }
  void TearDown() override {
    if (discaro_ && discaro_->Running()) {
      vemo::test::SendAppMsgFromFreshProcess(APP_ID_CD_CHANGER, 0, CORE_CMD_EXIT);
      discaro_->Wait(10s);
    }
    discaro_.reset();
    manager_.reset();
    ::unsetenv("DISPLAY");
    ::unsetenv("VEMO_DISPLAY");
    ManagerProcessTest::TearDown();
  }

  void StartDiscaro(std::vector<std::string> args = {}) {
    discaro_ = std::make_unique<manager::Child>(DISCARO_PROGRAM, std::move(args), Log("discaro.log"));
    // The X server says whether the window shows: this process's window layer stays bound to the
    // session of the program's first case.
    ASSERT_TRUE(manager::WaitUntil(
        [&] {
          const HWND w = CVemoCore::GetAppMainWnd(APP_ID_CD_CHANGER);
          const std::uint64_t window = w ? screen_->WindowOf(w) : 0;
          return window != 0 && screen_->Viewable(window).has_value();
        },
        30s));
  }

  // The spinning and blinking never stop: only the fields above the slots must agree.
  static constexpr test::SettleOptions kSettle{.limit = 30s, .region = RECT{0, 0, 800, 340}};
  Shot Settle() {
    test::SettledShot settled = test::Settle(*screen_, kSettle);
    if (!settled.settled) ADD_FAILURE() << "the screen never settled";
    return std::move(settled.shot);
  }
  Shot SettleUntil(const std::function<bool(const Shot&)>& done, const char* what) {
    test::SettledShot settled = test::SettleUntil(*screen_, done, kSettle);
    EXPECT_TRUE(settled.settled) << what;
    return std::move(settled.shot);
  }
  void Keep(const Shot& shot, const std::string& name) {
    EXPECT_TRUE(shot.SavePng(fs::path(ARTIFACT_DIR) / (name + ".png")));
  }
  bool McuGot(const std::string& line, std::size_t count = 1) {
    return manager::WaitUntil([&] { return mcu_.CountReceived(line) >= count; }, 10s);
  }
  // Where the MCU's lines of a kind stand among all it received.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const auto& l : mcu_.Received()) out.push_back(l.line);
    return out;
  }

  std::unique_ptr<test::Xvfb> server_;
  std::unique_ptr<test::XScreen> screen_;
  std::unique_ptr<manager::Child> manager_;
  std::unique_ptr<manager::Child> discaro_;
};

TEST_F(DiscaroOnScreen, ChangerLinesRedrawTheScreenAndButtonsReachTheMcu) {
  ASSERT_NO_FATAL_FAILURE(StartDiscaro());
  EXPECT_TRUE(McuGot("$g+"));

  // Discs in slots 1 to 3, slot 5 busy: three disc pictures stand still, the busy one blinks.
  const Shot empty = Settle();
  mcu_.SendChangerDiscs(0x0710);
  Shot shot = SettleUntil([&](const Shot& s) { return test::ChangedIn(s, empty, SlotRect(2)) > 500; }, "discs");
  for (int i = 0; i < 3; ++i) EXPECT_GT(test::ChangedIn(shot, empty, SlotRect(i)), 500) << "slot " << i + 1;
  EXPECT_EQ(test::ChangedIn(shot, empty, SlotRect(3)), 0) << "slot 4 stays empty";
  bool blinked[2] = {false, false};
  for (int i = 0; i < 20 && !(blinked[0] && blinked[1]); ++i) {
    std::this_thread::sleep_for(120ms);
    const auto now = screen_->Capture(screen_->Root());
    ASSERT_TRUE(now);
    blinked[test::ChangedIn(*now, empty, SlotRect(4)) > 500 ? 1 : 0] = true;
  }
  EXPECT_TRUE(blinked[0] && blinked[1]) << "slot 5 blinks";

  // Disc 2, track 16 at 20:00.
  mcu_.SendChangerStatus(Word(2, 16, 20, 0));
  shot = SettleUntil(
      [&](const Shot& s) {
        return test::CountNear(s, ValueHalf(kTimeField), kValueColour) > 60 &&
               test::CountNear(s, ValueHalf(kTrackField), kValueColour) > 40 &&
               test::CountNear(s, ValueHalf(kDiscField), kValueColour) > 20;
      },
      "disc, track and time");
  Keep(shot, "discaro_playing");
  EXPECT_GT(test::CountNear(shot, kDiscField, kLabelColour), 40) << "disc label";
  EXPECT_GT(test::CountNear(shot, kTimeField, kLabelColour), 40) << "time label";

  // A status code: its text in the mode line, the fields kept.
  mcu_.SendChangerStatus(3);
  shot = SettleUntil([&](const Shot& s) { return test::CountNear(s, kModeLine, kValueColour) > 60; }, "status text");
  Keep(shot, "discaro_status");
  EXPECT_GT(test::CountNear(shot, ValueHalf(kTimeField), kValueColour), 60);

  // REPEAT pressed and released, then DISC+.
  ASSERT_TRUE(screen_->Click(ButtonCentre(kIdRepeat).x, ButtonCentre(kIdRepeat).y));
  ASSERT_TRUE(McuGot("$k-"));
  ASSERT_TRUE(screen_->Click(ButtonCentre(kIdDiscUp).x, ButtonCentre(kIdDiscUp).y));
  ASSERT_TRUE(McuGot("$gd+"));
  const auto lines = Lines();
  const auto repeat = std::find(lines.begin(), lines.end(), "$gp0");
  const auto release = std::find(lines.begin(), lines.end(), "$k-");
  ASSERT_NE(repeat, lines.end());
  EXPECT_LT(repeat - lines.begin(), release - lines.begin()) << "press before release";
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(mcu_.CountReceived("$k-"), 1u) << "DISC+ sends no release";

  // Close: the changer goes off.
  const POINT close{kCloseAt.x + 35, kCloseAt.y + 25};
  ASSERT_TRUE(screen_->Click(close.x, close.y));
  EXPECT_TRUE(discaro_->Wait(20s).has_value());
  EXPECT_TRUE(McuGot("$g-"));
}

TEST_F(DiscaroOnScreen, HoldButtonsSendThePressAtOnceAndTheReleaseOnlyWhenLifted) {
  ASSERT_NO_FATAL_FAILURE(StartDiscaro());
  EXPECT_TRUE(McuGot("$g+"));
  Settle();
  const POINT random = ButtonCentre(kIdRandom);

  // Held: the press goes out while the finger stays down, the release when it is lifted.
  ASSERT_TRUE(screen_->Press(random.x, random.y));
  ASSERT_TRUE(McuGot("$gr0")) << "the press was not sent while held";
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(mcu_.CountReceived("$k-"), 0u) << "the release went out while still held";
  ASSERT_TRUE(screen_->Release());
  ASSERT_TRUE(McuGot("$k-"));

  // A quick tap (press and release in one batch): the press, then one release.
  ASSERT_TRUE(screen_->Click(random.x, random.y));
  ASSERT_TRUE(McuGot("$gr0", 2));
  ASSERT_TRUE(McuGot("$k-", 2));
  std::this_thread::sleep_for(300ms);
  const auto lines = Lines();
  const auto press = std::find(lines.rbegin(), lines.rend(), "$gr0");
  const auto release = std::find(lines.rbegin(), lines.rend(), "$k-");
  EXPECT_LT(release - lines.rbegin(), press - lines.rbegin()) << "press before release";
  EXPECT_EQ(mcu_.CountReceived("$k-"), 2u);
}

TEST_F(DiscaroOnScreen, AStatusWordOnTheCommandLineIsShownWithoutSwitchingOn) {
  ASSERT_NO_FATAL_FAILURE(StartDiscaro({"3070A300"}));  // disc 3, track 7, 10:35
  const Shot shot = SettleUntil(
      [&](const Shot& s) { return test::CountNear(s, ValueHalf(kTimeField), kValueColour) > 60; }, "the word shown");
  Keep(shot, "discaro_command_line");
  EXPECT_EQ(mcu_.CountReceived("$g+"), 0u);

  // A second start raises this one and ends.
  manager::Child second(DISCARO_PROGRAM, {}, Log("second.log"));
  EXPECT_TRUE(second.Wait(20s).has_value());
  EXPECT_TRUE(discaro_->Running());

  // Manager's own changer-off code ends it, and the changer is switched off.
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_CD_CHANGER, 0, CORE_CMD_CHANGER_OFF);
  EXPECT_TRUE(discaro_->Wait(20s).has_value());
  EXPECT_TRUE(McuGot("$g-"));
}

}  // namespace
}  // namespace vemo::discaro
