// Radio's RDS lines as a driver sees them: Radio under the real Manager on a private X server, its
// stations and their RDS groups coming from the simulated MCU's tuner. The message line must show the
// tuned station's own radio text, and the programme-type line nothing while no RDS is received.
#include <gtest/gtest.h>

#include <core/vemocore.h>
#include <radio/radio_tuner.h>
#include <skins/vemo_skins.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <tuners/table_monitor.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "layout.h"
#include "mcusim/mcu_simulator.h"
#include "mcusim/tuner_simulator.h"
#include "stored_stations.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vemo::test::ChildProcess;
using vemo::test::CountNear;
using vemo::test::Shot;

constexpr RECT kMessageLine{radio::kMessageBox.left, radio::kMessageBox.top, radio::kMessageBox.right,
                            radio::kMessageBox.bottom};
constexpr RECT kPtyLine{
    radio::kStationBox.left + radio::kStationPty.left, radio::kStationBox.top + radio::kStationPty.top,
    radio::kStationBox.left + radio::kStationPty.right, radio::kStationBox.top + radio::kStationPty.bottom};

// FM1 holds NEWS 24 (88.50), POP FM (90.00) and CLASSIC (93.70), the stations of the simulated tuner.
class RadioRdsOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(mcu_.IsReady());
    mcu_.SetReplies(true);
    vemo::mcusim::TunerOptions options;
    options.cyclesPerText = 1000;  // each station keeps its first text while the test runs
    tuner_ =
        std::make_unique<vemo::mcusim::TunerSimulator>(mcu_, vemo::mcusim::TunerSimulator::DefaultStations(), options);
    const fs::path home = session_.HostPath("Vemo");
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, home);
    fs::create_symlink(RADIO_PROGRAM, home / "Radio");
    CVemoSkins::Init();
    screen_ = std::make_unique<vemo::test::XScreen>(server_.display());
    ASSERT_TRUE(screen_->Open());
    fs::create_directories(fs::path(ARTIFACT_DIR));
  }
  void TearDown() override {
    if (CVemoCore::GetAppMainWnd(APP_ID_RADIO)) CVemoCore::SendAppMsg(APP_ID_RADIO, 0, CORE_CMD_EXIT);
    vemo::test::WaitFor([] { return CVemoCore::GetAppMainWnd(APP_ID_RADIO) == nullptr; }, 10s);
    CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_EXIT);
    if (manager_) manager_->WaitExit(10s);
  }

  // Radio.ini with the three presets, tuned to `freq`, with `current` the current FM1 slot (-1: none).
  void WritePresets(int freq, int current) {
    radio_test::WriteThreeStations(session_.HostPath("NAND FLASH") / "Profile" / "Radio.ini", current, freq);
  }

  // Manager with the simulated MCU tuned to `freq`; its RADIO key shows Radio.
  void Start(unsigned freq) {
    tuner_->OnCommand("F" + std::to_string(100000 + freq).substr(1));
    const std::vector<std::string> env{"DISPLAY=" + server_.display(), "VEMO_DISPLAY=x11",
                                       "VEMO_COM2=" + mcu_.DevicePath()};
    manager_ = std::make_unique<ChildProcess>(MANAGER_PROGRAM, env, std::vector<std::string>{},
                                              (session_.Base() / "manager.log").string());
    ASSERT_TRUE(vemo::test::WaitFor([&] { return mcu_.CountReceived("$R") > 0; }));
    mcu_.SendKey("RADIO");
    ASSERT_TRUE(vemo::test::WaitFor([&] { return (radio_ = CVemoCore::GetAppMainWnd(APP_ID_RADIO)) != nullptr; }));
    ASSERT_TRUE(vemo::test::WaitFor([&] { return window_ = screen_->WindowOf(radio_); }));
  }

  // Waits for the simulated tuner to reach `freq`, then for the RDS lines to stop changing for longer
  // than one whole RDS cycle of a station (about 1.5 s), so that every group has been shown.
  void SettleOn(unsigned freq) {
    ASSERT_TRUE(vemo::test::WaitFor([&] { return tuner_->Frequency() == freq; }, 10s));
    vemo::test::SettleOptions options;
    options.pause = 2500ms;
    // One band from the programme-type line down to the message line: both settle in one wait.
    options.region = RECT{0, kPtyLine.top, 800, radio::kMessageBox.bottom};
    auto settled = vemo::test::Settle(*screen_, options);
    ASSERT_TRUE(settled.settled);
    shot_ = std::move(settled.shot);
  }

  void TapPreset(int slot) {
    const CRect cell = CTableMonitor::CellRect(radio::kTableBox.Width(), radio::kTableBox.Height(), slot);
    ASSERT_TRUE(screen_->Tap(window_, radio::kTableBox.left + cell.CenterPoint().x,
                             radio::kTableBox.top + cell.CenterPoint().y));
  }

  void Save(const char* name) { EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / name)); }

  vemo::test::ScopedSession session_;
  vemo::test::Xvfb server_;
  vemo::mcusim::McuSimulator mcu_;
  std::unique_ptr<vemo::mcusim::TunerSimulator> tuner_;
  std::unique_ptr<vemo::test::XScreen> screen_;
  std::unique_ptr<ChildProcess> manager_;
  HWND radio_ = nullptr;
  std::uint64_t window_ = 0;
  Shot shot_;
};

// NEWS 24's text is "Headlines every half hour", POP FM's the longer "Now playing: the morning show";
// both start with the same A/B flag. Reached with PREV from POP FM, NEWS 24 must show its text exactly as
// when it was tapped fresh: nothing of POP FM's text is left after it.
TEST_F(RadioRdsOnScreen, PreviousPresetShowsOnlyTheNewStationsRadioText) {
  WritePresets(9000, 1);
  ASSERT_NO_FATAL_FAILURE(Start(9000));
  ASSERT_NO_FATAL_FAILURE(SettleOn(9000));

  ASSERT_NO_FATAL_FAILURE(TapPreset(0));
  ASSERT_NO_FATAL_FAILURE(SettleOn(8850));
  const Shot fresh = shot_;
  Save("radio_rds_news_tapped.png");
  ASSERT_GT(CountNear(fresh, kMessageLine, radio::kMessageColour, 30), 200) << "NEWS 24's text is shown";

  ASSERT_NO_FATAL_FAILURE(TapPreset(1));
  ASSERT_NO_FATAL_FAILURE(SettleOn(9000));
  ASSERT_GT(vemo::test::ChangedIn(fresh, shot_, kMessageLine), 0) << "POP FM's text replaced it";

  mcu_.SendKey("PREV");
  ASSERT_NO_FATAL_FAILURE(SettleOn(8850));
  Save("radio_rds_news_after_prev.png");
  EXPECT_EQ(vemo::test::ChangedIn(fresh, shot_, kMessageLine), 0) << "the message line differs from NEWS 24's own";
  EXPECT_EQ(vemo::test::ChangedIn(fresh, shot_, kPtyLine), 0) << "the programme type differs from NEWS 24's own";
}

// With no RDS the programme-type line stays empty: just after the start on a silent frequency, and on AM.
TEST_F(RadioRdsOnScreen, ProgrammeTypeLineIsEmptyWithoutRds) {
  WritePresets(10580, -1);
  ASSERT_NO_FATAL_FAILURE(Start(10580));
  ASSERT_TRUE(vemo::test::WaitFor([&] { return mcu_.CountReceived("$F10580") > 0; }));
  ASSERT_NO_FATAL_FAILURE(SettleOn(10580));
  Save("radio_rds_silent_start.png");
  EXPECT_EQ(CountNear(shot_, kPtyLine, RGB(255, 255, 255), 60), 0) << "a silent frequency after the start";

  ASSERT_TRUE(screen_->Tap(window_, 532 + 60, 388 + 36));  // AM
  ASSERT_NO_FATAL_FAILURE(SettleOn(531));
  Save("radio_rds_am.png");
  EXPECT_EQ(CountNear(shot_, kPtyLine, RGB(255, 255, 255), 60), 0) << "AM";
}

}  // namespace
