// The main dialog on the headless display with a fake clock, and a window standing in for Manager
// as app 0 that records the codes Radio sends.
#include <gtest/gtest.h>

#include <core/vemocore.h>
#include <tuners/tuner_messages.h>

#include "gui_window_fixture.h"
#include "layout.h"
#include "radio_dlg.h"

namespace {

using vemo::FakeClock;
using vemo::gui::testing::GuiWindowTest;
using vemo::gui::testing::Pump;

// Keeps the wparam of every WM_CORE_COMMAND in arrival order, so a test can compare the whole
// sequence and notice extra codes as well as absent ones.
class CManagerStandIn : public CWnd {
 public:
  std::vector<DWORD> codes;
  BOOL Make() { return CreateEx(0, nullptr, L"manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_CORE_COMMAND) {
      codes.push_back(static_cast<DWORD>(wparam));
      return 0;
    }
    return CWnd::WindowProc(msg, wparam, lparam);
  }
};

struct Fixture {
  CManagerStandIn manager;
  CRadioDlg dialog;
  FakeClock& clock;

  explicit Fixture(FakeClock& c) : clock(c) {
    EXPECT_TRUE(manager.Make());
    CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(APP_ID_MANAGER, manager.GetSafeHwnd());
    EXPECT_TRUE(dialog.Create(102));
    Run(150);  // the settings are read and the tuner starts
    EXPECT_EQ(manager.codes, std::vector<DWORD>{118});
    dialog.Tuner().OnTunerStatus(CORE_CMD_TUNER_DONE);  // start-up ends
    Pump();
    manager.codes.clear();
  }
  ~Fixture() {
    dialog.DestroyWindow();
    CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_NONE);
  }
  // Lets time pass in steps, handling what falls due.
  void Run(int milliseconds) {
    // Pumping after each 50 ms step lets one timer's handler start another on time; after a single
    // jump the second would be timed from the end. A length that is no multiple of 50 is rounded
    // up.
    for (int t = 0; t < milliseconds; t += 50) {
      clock.Advance(50);
      Pump();
    }
  }
  void Post(UINT message, WPARAM wparam, LPARAM lparam = 0) {
    ::PostMessage(dialog.GetSafeHwnd(), message, wparam, lparam);
    Pump();
  }
};

using RadioDlgTest = GuiWindowTest;

TEST_F(RadioDlgTest, ReleasingScanBeforeTwoSecondsScansAndHoldingItAutoStores) {
  InClockedChild([](FakeClock& clock) {
    Fixture f(clock);
    f.Post(WM_COOLBUTTON_DOWN, radio::kIdScan);
    // 1500 ms is short of the two-second hold, so the WM_COMMAND that follows counts as a tap. It
    // first tunes to 8750, sent as 208750, and the scan's 113 follows within the next 600 ms.
    f.Run(1500);
    f.Post(WM_COMMAND, radio::kIdScan);
    EXPECT_EQ(f.manager.codes, std::vector<DWORD>{208750}) << "the band's start first";
    f.Run(600);
    EXPECT_EQ(f.manager.codes, (std::vector<DWORD>{208750, 113})) << "then the scan";
    EXPECT_EQ(f.dialog.Tuner().GetState(), TUNER_SCAN);

    f.manager.codes.clear();
    f.Post(WM_COOLBUTTON_DOWN, radio::kIdScan);
    f.Run(2100);
    EXPECT_EQ(f.manager.codes, std::vector<DWORD>{112});
    EXPECT_EQ(f.dialog.Tuner().GetState(), TUNER_AUTOSTORE);
    f.Post(WM_COMMAND, radio::kIdScan);
    f.Run(600);
    EXPECT_EQ(f.manager.codes, std::vector<DWORD>{112}) << "the release after a hold does nothing";
  });
}

TEST_F(RadioDlgTest, FmAndAmKeysShowTheWindowAndChangeTheBandOnlyFromAm) {
  InClockedChild([](FakeClock& clock) {
    Fixture f(clock);
    f.dialog.Tuner().SetBand(BAND_FM3);
    f.dialog.ShowWindow(SW_HIDE);
    f.Post(WM_CORE_COMMAND, CORE_CMD_FM, 0);
    EXPECT_EQ(f.dialog.Tuner().GetBand(), BAND_FM3);
    EXPECT_TRUE(f.dialog.IsWindowVisible());
    f.Post(WM_CORE_COMMAND, CORE_CMD_AM, 0);
    EXPECT_EQ(f.dialog.Tuner().GetBand(), BAND_AM);
    // The list holds the AM tuning alone, so the FM key pressed on FM3 sent nothing.
    EXPECT_EQ(f.manager.codes, std::vector<DWORD>{100531});
    f.Post(WM_CORE_COMMAND, CORE_CMD_FM, 0);
    EXPECT_EQ(f.dialog.Tuner().GetBand(), BAND_FM1);
  });
}

TEST_F(RadioDlgTest, RdsIsDroppedForASecondAndAHalfAfterANewStation) {
  InClockedChild([](FakeClock& clock) {
    Fixture f(clock);
    // Packs the four RDS blocks into one message, A and B in wparam, C and D in lparam. Block B
    // carries the programme type in bits 5 to 9: 0x0540 gives 10, Pop Music. Its low two bits
    // select which pair of the eight name characters block D holds.
    auto group = [&](char a, char b, int segment) {
      const WPARAM ab = 0xD3C20000u | 0x0540u | 0x10u | static_cast<unsigned>(segment);
      const LPARAM cd = static_cast<LPARAM>(static_cast<std::int32_t>(0xE0CD0000u | (a << 8) | b));
      f.Post(WM_RDS_GROUP, ab, cd);
    };
    f.Post(WM_TUNE_CHANGED, 0);
    group('A', 'B', 0);
    group('C', 'D', 1);
    group('E', 'F', 2);
    group('G', 'H', 3);
    EXPECT_EQ(f.dialog.Tuner().Rds().Ps(), L"");
    // The same four groups are sent again after the 1500 ms, so only the elapsed time can explain
    // the different result.
    f.Run(1500);
    group('A', 'B', 0);
    group('C', 'D', 1);
    group('E', 'F', 2);
    group('G', 'H', 3);
    EXPECT_EQ(f.dialog.Tuner().Rds().Ps(), L"ABCDEFGH");
    EXPECT_EQ(f.dialog.Tuner().ShownPtyName(), L"Pop Music");
  });
}

}  // namespace
