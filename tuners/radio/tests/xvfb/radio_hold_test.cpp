// Radio's press-and-hold controls on a real X server, touched through XTest as a finger does: a
// quick tap (press and release reaching Radio together) does the click's action only, a hold the
// hold's.
// Manager is a stub that logs the codes Radio sends it.
#include <gtest/gtest.h>

#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <radio/radio_tuner.h>
#include <skins/vemo_skins.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/skin_home.h>
#include <support/stub_manager.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <tuners/table_monitor.h>
#include <win/window.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "layout.h"
#include "stored_stations.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vemo::test::ChildProcess;
using vemo::test::XScreen;

// FM tuning codes are the base plus the frequency in hundredths of a MHz, so 90.00 MHz is base +
// 9000. The range takes in the base and stops before base + 20000.
bool IsFmTune(unsigned long code) { return code >= CORE_CMD_FM_FREQ_BASE && code < CORE_CMD_FM_FREQ_BASE + 20000; }

// Runs Radio as a separate process against its own X server and a stub Manager. The tests press
// the screen, then judge by the codes in the stub's log and the stations in Radio.ini.
class RadioHolds : public ::testing::Test {
 protected:
  // The order matters: the screen needs the server's display name, the stub has to be ready before
  // Radio sends its start-up codes, and the presets have to be in Radio.ini before Radio reads it.
  void SetUp() override {
    server_ = std::make_unique<vemo::test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    manager_ = std::make_unique<vemo::test::StubManager>(STUBAPP_PROGRAM, session_.Base() / "app0.log");
    ASSERT_TRUE(manager_->Ready());
    WritePresets();
    // A fatal assertion inside a helper only returns from that helper; this wrapper makes SetUp
    // stop too.
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  // Runs even when SetUp stopped half-way, so radio_ may be null. Radio is asked to exit and given
  // 10 s before its handle is dropped, and the X server goes last because Radio and the screen are
  // connected to it.
  void TearDown() override {
    if (radio_ && radio_->Running()) vemo::test::SendAppMsgFromFreshProcess(APP_ID_RADIO, 0, CORE_CMD_EXIT);
    if (radio_) radio_->WaitExit(10s);
    radio_.reset();
    manager_.reset();
    screen_.reset();
    server_.reset();
  }

  fs::path RadioIni() const { return session_.HostPath("NAND FLASH") / "Profile" / "Radio.ini"; }

  void WritePresets() { radio_test::WriteThreeStations(RadioIni()); }
  std::vector<RADIO_PRESET> StoredFm1() const { return radio_test::StoredFm1(RadioIni()); }

  // Starts Radio and answers its start-up as the tuner would, so that it is idle on 90.00 MHz. Window
  // calls go through fresh processes (support/fresh_process.h).
  void Start() {
    radio_ = std::make_unique<ChildProcess>(
        RADIO_PROGRAM, std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
    ASSERT_TRUE(radio_->Started());
    const std::uint64_t x =
        vemo::test::WaitForWindow(*screen_, *radio_, [] {
          // Null keeps the wait polling until the window is both registered and visible.
          const HWND w = CVemoCore::GetAppMainWnd(APP_ID_RADIO);
          return w && vemo::test::InFreshProcess([w] { return IsWindowVisible(w) != FALSE; }) ? w : nullptr;
        }).window;
    ASSERT_NE(x, 0u) << "Radio never reached the screen";
    ASSERT_TRUE(manager_->WaitForCount(CORE_CMD_RADIO_REGION0, 1)) << "Radio never started its tuner";
    // The done reply answers the region code, so it is sent only once that code is in the stub's
    // log; the tuning to 90.00 MHz is awaited after it.
    ASSERT_TRUE(vemo::test::SendAppMsgFromFreshProcess(APP_ID_RADIO, 0, CORE_CMD_TUNER_DONE));
    ASSERT_TRUE(manager_->WaitForCount(CORE_CMD_FM_FREQ_BASE + 9000, 1)) << "Radio never tuned its station";
    ASSERT_TRUE(vemo::test::Settle(*screen_).settled);
  }

  // Time is real here: the press lasts at least `held`, so 2400 ms leaves 400 ms beyond the
  // two-second hold.
  void Hold(POINT p, std::chrono::milliseconds held) {
    ASSERT_TRUE(screen_->Press(p.x, p.y));
    std::this_thread::sleep_for(held);
    ASSERT_TRUE(screen_->Release());
  }

  static POINT ScanButton() { return {radio::kScanPlace.x + 50, radio::kScanPlace.y + 30}; }
  static POINT UpButton() { return {radio::kUpPlace.x + 30, radio::kUpPlace.y + 30}; }
  // CellRect measures from the table's own corner, so the table's place on the screen is added to
  // the cell's centre.
  static POINT Cell(int cell) {
    const CRect r = CTableMonitor::CellRect(radio::kTableBox.Width(), radio::kTableBox.Height(), cell);
    return {radio::kTableBox.left + r.CenterPoint().x, radio::kTableBox.top + r.CenterPoint().y};
  }

  // `skip` is the size of the log taken before an action, so earlier codes don't count. The log is
  // fetched anew on each call, which lets WaitFor poll this.
  std::size_t CountAfter(std::size_t skip, unsigned long code) const {
    const auto codes = manager_->CodesAfter(skip);
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
  }
  std::size_t TunesAfter(std::size_t skip) const {
    const auto codes = manager_->CodesAfter(skip);
    return static_cast<std::size_t>(std::count_if(codes.begin(), codes.end(), IsFmTune));
  }

  vemo::test::ScopedSession session_;
  std::unique_ptr<vemo::test::Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<vemo::test::StubManager> manager_;
  std::unique_ptr<ChildProcess> radio_;
};

TEST_F(RadioHolds, QuickScanTapsSeekAndNeverStartAutoStore) {
  const std::size_t before = manager_->Codes().size();
  // The taps come 300 ms apart, sooner than the 500 ms a scan waits after a release, so the test
  // asks for at least one seek and not for four.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(screen_->QuickTap(*radio_, ScanButton().x, ScanButton().y));
    std::this_thread::sleep_for(300ms);
  }
  ASSERT_TRUE(vemo::test::WaitFor([&] { return CountAfter(before, CORE_CMD_SEEK_UP) >= 1; }, 10s))
      << "the taps never started a scan";
  // A press that had started the 2-s hold would start auto-store by now.
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(CountAfter(before, CORE_CMD_AUTOSTORE), 0u) << "a quick tap started auto-store";
  // The tuner ends the scan; the stored stations and their names are still there.
  EXPECT_TRUE(vemo::test::SendAppMsgFromFreshProcess(APP_ID_RADIO, 0, CORE_CMD_TUNER_DONE));
  // Leaves time for any rewriting of Radio.ini before the presets are read back.
  std::this_thread::sleep_for(500ms);
  const auto fm1 = StoredFm1();
  EXPECT_EQ(fm1[0].name, L"NEWS 24");
  EXPECT_EQ(fm1[1].name, L"POP FM");
  EXPECT_EQ(fm1[2].name, L"CLASSIC");
}

TEST_F(RadioHolds, ScanHeldTwoSecondsStartsAutoStoreOnlyAndTheReleaseDoesNotScan) {
  const std::size_t before = manager_->Codes().size();
  ASSERT_NO_FATAL_FAILURE(Hold(ScanButton(), 2400ms));
  ASSERT_TRUE(vemo::test::WaitFor([&] { return CountAfter(before, CORE_CMD_AUTOSTORE) >= 1; }, 10s))
      << "holding Scan did not start auto-store";
  std::this_thread::sleep_for(1000ms);  // a scan would start 500 ms after the release
  EXPECT_EQ(CountAfter(before, CORE_CMD_AUTOSTORE), 1u);
  EXPECT_EQ(CountAfter(before, CORE_CMD_SEEK_UP), 0u) << "the release after the hold started a scan";
}

TEST_F(RadioHolds, PresetCellTapRecallsAndHoldStores) {
  // A quick tap on a stored station tunes it and stores nothing.
  std::size_t before = manager_->Codes().size();
  ASSERT_TRUE(screen_->QuickTap(*radio_, Cell(2).x, Cell(2).y));
  ASSERT_TRUE(manager_->WaitForCount(CORE_CMD_FM_FREQ_BASE + 9370, 1)) << "the tap did not recall the station";
  // A quick tap on an empty cell does nothing either, even 2 s later.
  ASSERT_TRUE(screen_->QuickTap(*radio_, Cell(4).x, Cell(4).y));
  // Longer than the two-second hold, so a press left pending by the tap would have stored the
  // station by now.
  std::this_thread::sleep_for(2500ms);
  EXPECT_FALSE(StoredFm1()[4].valid) << "a quick tap stored a station";
  // Still one recall in all: the tap on the empty cell did not tune the station again.
  EXPECT_EQ(CountAfter(before, CORE_CMD_FM_FREQ_BASE + 9370), 1u);

  // Held for 2 s, the empty cell takes the station tuned now.
  before = manager_->Codes().size();
  // The station tuned now is 93.70 from the earlier recall, so cell 4 must take 9370. `before` was
  // taken again so that this recall is not counted against the hold.
  ASSERT_NO_FATAL_FAILURE(Hold(Cell(4), 2400ms));
  ASSERT_TRUE(vemo::test::WaitFor([&] { return StoredFm1()[4].valid != 0; }, 10s)) << "the hold stored nothing";
  const auto fm1 = StoredFm1();
  EXPECT_EQ(fm1[4].freq, 9370);
  EXPECT_EQ(fm1[2].name, L"CLASSIC") << "the station stored before is untouched";
  EXPECT_EQ(TunesAfter(before), 0u) << "the hold also recalled";
}

TEST_F(RadioHolds, UpTappedStepsOnceAndHeldRepeats) {
  std::size_t before = manager_->Codes().size();
  ASSERT_TRUE(screen_->QuickTap(*radio_, UpButton().x, UpButton().y));
  ASSERT_TRUE(vemo::test::WaitFor([&] { return TunesAfter(before) >= 1; }, 10s)) << "the tap did not step";
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(TunesAfter(before), 1u) << "a quick tap repeated";

  before = manager_->Codes().size();
  ASSERT_NO_FATAL_FAILURE(Hold(UpButton(), 1100ms));
  // Four tunes or more within a 1100 ms hold show that it repeats; the exact number depends on
  // timing, so it is left open.
  ASSERT_TRUE(vemo::test::WaitFor([&] { return TunesAfter(before) >= 4; }, 10s))
      << "holding UP repeated " << TunesAfter(before) << " times";
  std::this_thread::sleep_for(700ms);
  // The first 700 ms lets codes already under way arrive; the count must then stay the same for
  // another 700 ms.
  const std::size_t steps = TunesAfter(before);
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(TunesAfter(before), steps) << "the repeat went on after the release";
}

}  // namespace
