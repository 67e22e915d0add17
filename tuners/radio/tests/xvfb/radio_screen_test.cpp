// Radio's screens on a real X server: the main screen with a current preset, the progress of a scan,
// and the side dialogs, each kept as a PNG and checked at the pixels that tell the driver most.
#include <gtest/gtest.h>

#include <core/vemocore.h>
#include <mfc/dialog.h>
#include <radio/radio_tuner.h>
#include <skins/vemo_skins.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/fresh_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <support/shot_measures.h>
#include <support/skin_home.h>
#include <support/x_screen.h>
#include <support/xvfb.h>
#include <tuners/table_monitor.h>
#include <tuners/tuner_messages.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "layout.h"
#include "segment_digits.h"
#include "stored_stations.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vemo::test::ChildProcess;
using vemo::test::CountNear;
using vemo::test::Shot;
using vemo::test::XScreen;

POINT Centre(const std::array<POINT, 6>& polygon) {
  LONG x = 0, y = 0;
  for (const POINT& p : polygon) {
    x += p.x;
    y += p.y;
  }
  return POINT{x / 6, y / 6};
}

class RadioOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<vemo::test::Xvfb>();
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
    vemo::test::InstallBuiltSkin(SKIN_OUT_DIR, session_.HostPath("Vemo"));
    CVemoSkins::Init();
    screen_ = std::make_unique<XScreen>(server_->display());
    ASSERT_TRUE(screen_->Open());
    fs::create_directories(fs::path(ARTIFACT_DIR));
  }
  void TearDown() override {
    if (radio_ && radio_->Running() && window_) vemo::test::SendAppMsgFromFreshProcess(APP_ID_RADIO, 0, CORE_CMD_EXIT);
    if (radio_) radio_->WaitExit(10s);
    radio_.reset();
    screen_.reset();
    server_.reset();
  }

  void WritePresets() { radio_test::WriteThreeStations(session_.HostPath("NAND FLASH") / "Profile" / "Radio.ini"); }

  // Posted from a fresh process: this one stays bound to the session of the program's first case.
  void Post(UINT message, WPARAM wParam, LPARAM lParam) const {
    const HWND window = window_;
    EXPECT_TRUE(vemo::test::InFreshProcess([=] { return ::PostMessage(window, message, wParam, lParam) != FALSE; }));
  }

  void Start() {
    radio_ = std::make_unique<ChildProcess>(
        RADIO_PROGRAM, std::vector<std::string>{"DISPLAY=" + server_->display(), "VEMO_DISPLAY=x11"});
    ASSERT_TRUE(radio_->Started());
    const std::uint64_t x =
        vemo::test::WaitForWindow(*screen_, *radio_, [this] {
          window_ = CVemoCore::GetAppMainWnd(APP_ID_RADIO);
          const HWND shown = window_;
          return shown && vemo::test::InFreshProcess([shown] { return IsWindowVisible(shown) != FALSE; }) ? shown
                                                                                                          : nullptr;
        }).window;
    ASSERT_NE(x, 0u) << (radio_->Running() ? "Radio never reached the screen"
                                           : "Radio ended before showing its window");
    // The presets are read 100 ms after the start.
    std::this_thread::sleep_for(400ms);
    ASSERT_TRUE(Settle());
  }

  bool Settle() { return TakeSettled(vemo::test::Settle(*screen_)); }
  bool SettleAfterChange() { return TakeSettled(vemo::test::SettleAfterChange(*screen_, shot_)); }
  bool TakeSettled(vemo::test::SettledShot settled) {
    if (settled.settled) shot_ = std::move(settled.shot);
    return settled.settled;
  }

  void Save(const char* name) { EXPECT_TRUE(shot_.SavePng(fs::path(ARTIFACT_DIR) / name)); }

  vemo::test::ScopedSession session_;
  std::unique_ptr<vemo::test::Xvfb> server_;
  std::unique_ptr<XScreen> screen_;
  std::unique_ptr<ChildProcess> radio_;
  HWND window_ = nullptr;
  Shot shot_;
};

TEST_F(RadioOnScreen, MainScreenShowsTheCurrentPresetTheBandAndTheDigits) {
  WritePresets();
  ASSERT_NO_FATAL_FAILURE(Start());
  Save("radio_main.png");

  // The current cell (slot 1) is filled, the others are not.
  const CRect cell = CTableMonitor::CellRect(radio::kTableBox.Width(), radio::kTableBox.Height(), 1);
  const int cx = radio::kTableBox.left + cell.left + 12, cy = radio::kTableBox.top + cell.top + 12;
  EXPECT_EQ(shot_.At(cx, cy), RGB(0, 0x3A, 0x3E));
  const CRect other = CTableMonitor::CellRect(radio::kTableBox.Width(), radio::kTableBox.Height(), 0);
  EXPECT_NE(shot_.At(radio::kTableBox.left + other.left + 12, radio::kTableBox.top + other.top + 12),
            RGB(0, 0x3A, 0x3E));
  // The names are written in their cells: the current one in crTunerText2.
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  const RECT currentCell{radio::kTableBox.left + cell.left, radio::kTableBox.top + cell.top,
                         radio::kTableBox.left + cell.right, radio::kTableBox.top + cell.bottom};
  EXPECT_GT(CountNear(shot_, currentCell, skin->crTunerText2), 80) << "the current name";

  // FM1 is the selected band: its caption is yellow, AM's is not.
  const RECT fm1{20, 388, 140, 460}, am{532, 388, 652, 460};
  EXPECT_GT(CountNear(shot_, fm1, radio::kYellow, 30), 50);
  EXPECT_EQ(CountNear(shot_, am, radio::kYellow, 30), 0);

  // "90.0": the 9 lights its middle segment, the 0 does not; the 0's top is lit.
  const RECT digits{radio::kFreqBox.left + radio::kDigitsBox.left, radio::kFreqBox.top + radio::kDigitsBox.top,
                    radio::kFreqBox.left + radio::kDigitsBox.right, radio::kFreqBox.top + radio::kDigitsBox.bottom};
  const auto cells = CSegmentDigits::Layout(L"90.0", digits);
  const POINT nineMiddle = Centre(CSegmentDigits::SegmentPolygon(CSegmentDigits::kMiddle, cells[0].left, digits));
  const POINT zeroMiddle = Centre(CSegmentDigits::SegmentPolygon(CSegmentDigits::kMiddle, cells[3].left, digits));
  const POINT zeroTop = Centre(CSegmentDigits::SegmentPolygon(CSegmentDigits::kTop, cells[3].left, digits));
  EXPECT_EQ(shot_.At(nineMiddle.x, nineMiddle.y), radio::kYellow);
  EXPECT_EQ(shot_.At(zeroTop.x, zeroTop.y), radio::kYellow);
  EXPECT_NE(shot_.At(zeroMiddle.x, zeroMiddle.y), radio::kYellow);
}

TEST_F(RadioOnScreen, ScanProgressFillsHalfTheBarHalfWayThroughTheBand) {
  WritePresets();
  ASSERT_NO_FATAL_FAILURE(Start());
  Post(WM_COMMAND, radio::kIdScan, 0);
  std::this_thread::sleep_for(800ms);  // the scan itself starts 500 ms after the band's start
  Post(WM_SEEK_PROGRESS, 9775, 0);
  ASSERT_TRUE(SettleAfterChange());
  Save("radio_scan_progress.png");
  const COLORREF bar = RGB(0x28, 0x5A, 0xA0);
  const COLORREF rest = CVemoSkins::GetScaleColor(bar, 0.6f);
  const int left = radio::kMessageBox.left + radio::kMessageText.left;
  const int y = radio::kMessageBox.top + 40;
  // 669 x (9775 - 8750) / (10800 - 8750) = 334.5, rounded toward zero.
  EXPECT_EQ(shot_.At(left + 333, y), bar);
  EXPECT_EQ(shot_.At(left + 334, y), rest);
  EXPECT_EQ(shot_.At(left + 668, y), rest);
}

TEST_F(RadioOnScreen, SideDialogs) {
  WritePresets();
  ASSERT_NO_FATAL_FAILURE(Start());

  // The naming dialog in English: one row of buttons under the name.
  Post(WM_COMMAND, radio::kMenuName, 0);
  ASSERT_TRUE(SettleAfterChange());
  Save("radio_name_english.png");
  EXPECT_TRUE(screen_->Click(60 + 562 + 50, 140 + 115 + 22));  // OK: the name stays as it was
  ASSERT_TRUE(SettleAfterChange());

  // The region dialog, opened on region 0.
  Post(WM_COMMAND, radio::kMenuRegion, 0);
  ASSERT_TRUE(SettleAfterChange());
  Save("radio_region.png");
  EXPECT_TRUE(screen_->Click(70 + 480 + 75, 90 + 160 + 25));  // Cancel
  ASSERT_TRUE(SettleAfterChange());

  // The PTY picker, turned to its second page.
  Post(WM_COMMAND, radio::kIdPty, 0);
  ASSERT_TRUE(SettleAfterChange());
  Save("radio_pty_page0.png");
  EXPECT_TRUE(screen_->Click(50 + 150 + 60, 35 + 345 + 22));  // >>
  ASSERT_TRUE(SettleAfterChange());
  Save("radio_pty_page1.png");
  EXPECT_TRUE(screen_->Click(50 + 420 + 60, 35 + 345 + 22));  // Cancel
  ASSERT_TRUE(SettleAfterChange());
}

TEST_F(RadioOnScreen, NamingDialogInChineseComposesFromItsLists) {
  const int chinese = VEMO_LANG_CHINESE;
  ASSERT_TRUE(CVemoCore::SetParam(L"language", PARAM_INT, &chinese, sizeof chinese));
  WritePresets();
  ASSERT_NO_FATAL_FAILURE(Start());
  Post(WM_COMMAND, radio::kMenuName, 0);
  ASSERT_TRUE(SettleAfterChange());
  Save("radio_name_chinese.png");
  EXPECT_TRUE(screen_->Click(60 + 510 + 75, 45 + 115 + 22));  // Cancel
  ASSERT_TRUE(SettleAfterChange());
}

}  // namespace
