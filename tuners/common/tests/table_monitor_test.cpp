// The preset table: which cell a point is, when a tap is a click or a hold, and what it draws.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <mfc/paintdc.h>
#include <tuners/table_monitor.h>
#include <tuners/tuner_messages.h>

#include "gui_window_fixture.h"

namespace {

using vemo::FakeClock;
using vemo::gui::testing::GuiWindowTest;
using vemo::gui::testing::Mouse;
using vemo::gui::testing::Pump;
using vemo::gui::testing::Shown;

// The tuners' table: (20, 200)-(650, 360) on an 800x480 screen.
constexpr RECT kPlace{20, 200, 650, 360};
// The size of kPlace: 650 - 20 and 360 - 200. The static geometry functions take it directly, so
// it has to change together with kPlace.
constexpr int kWidth = 630, kHeight = 160;
// The colour behind the table; a pixel that still shows it was not painted by a cell.
constexpr COLORREF kScreen = RGB(0x10, 0x20, 0x40);

// Stands in as the table's parent, where Post sends its messages, and records them in order
// instead of passing them on.
class COwner : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> posted;
  // A popup without a frame at (0, 0) makes client and screen coordinates the same, which At and
  // the pixel checks depend on.
  BOOL Make() { return CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr); }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_PRESET_CLICK || msg == WM_PRESET_HOLD) {
      posted.emplace_back(msg, wparam);
      return 0;
    }
    return CWnd::WindowProc(msg, wparam, lparam);
  }
};

// Members are destroyed in reverse order, so the table goes before the background surface whose DC
// it was given and before its parent window.
struct Screen {
  COwner owner;
  CMemSurface background;
  CTableMonitor table;

  Screen() {
    EXPECT_TRUE(owner.Make());
    CClientDC dc(&owner);
    background.Create(&dc, 800, 480);
    background.GetDC()->FillSolidRect(0, 0, 800, 480, kScreen);
    EXPECT_TRUE(table.Create(&owner, 1001, kPlace, background.GetDC()));
    CTableMonitor::Cells cells;
    // Slot 4 is invalid but keeps a text, so the drawing test can tell a skipped cell from one
    // with nothing to write. Taps ignore validity: CellAt looks at geometry alone.
    for (int i = 0; i < CTableMonitor::kCellCount; ++i) cells[i] = {i != 4, L"P" + std::to_wstring(i)};
    table.SetCells(cells, 1);
    // SetCells only stores the cells, so the new content needs a redraw before pixels are read.
    table.Redraw();
    Pump();
  }
  // A table point on the screen.
  static POINT At(int x, int y) { return POINT{kPlace.left + x, kPlace.top + y}; }
  void Press(int x, int y) { Mouse(WM_LBUTTONDOWN, At(x, y).x, At(x, y).y); }
  void Release(int x, int y) { Mouse(WM_LBUTTONUP, At(x, y).x, At(x, y).y); }
};

TEST(TableMonitorCellTest, PointsBecomeCellsRowByRowAndTheLastPixelsStayInTheThirdColumn) {
  // Row pitch (160 - 6) / 2 + 2 = 79, column pitch (630 - 8) / 3 + 2 = 209.
  struct Case {
    POINT point;
    int cell;
  };
  // The cases sit on both sides of each boundary. 627 / 209 = 3 is clamped to column 2, and (629,
  // 157) gives row 1, column 2, cell 5. At y = 158 the row is 2, so the cell would be 6 and the
  // result is -1.
  for (const Case& c : {Case{{0, 0}, 0}, Case{{208, 78}, 0}, Case{{209, 0}, 1}, Case{{418, 10}, 2}, Case{{626, 10}, 2},
                        Case{{627, 10}, 2}, Case{{629, 78}, 2}, Case{{0, 79}, 3}, Case{{300, 120}, 4},
                        Case{{629, 157}, 5}, Case{{10, 158}, -1}, Case{{-1, 10}, -1}, Case{{10, -1}, -1}}) {
    EXPECT_EQ(CTableMonitor::CellAt(kWidth, kHeight, c.point), c.cell) << c.point.x << "," << c.point.y;
  }
}

using TableMonitorTest = GuiWindowTest;

TEST_F(TableMonitorTest, AShortTapClicksAndATwoSecondHoldPostsOneHoldAndNoClick) {
  InClockedChild([](FakeClock& clock) {
    Screen s;
    s.Press(300, 100);  // cell 4
    clock.Advance(500);
    Pump();
    // A finger may drift within the cell: (305, 110) is still row 1, column 1.
    s.Release(305, 110);
    ASSERT_EQ(s.owner.posted.size(), 1u);
    EXPECT_EQ(s.owner.posted[0], std::make_pair(WM_PRESET_CLICK, WPARAM{4}));

    s.owner.posted.clear();
    s.Press(10, 10);
    // The clock moves one tick at a time, with a pump after each, because a single long jump
    // delivers just one timer message and so counts as 100 ms held.
    for (int tick = 0; tick < 19; ++tick) {
      clock.Advance(100);
      Pump();
    }
    EXPECT_TRUE(s.owner.posted.empty()) << "1.9 s is not yet a hold";
    // The twentieth tick brings the counted time to 2000 ms, and the hold is posted while the
    // button is still down.
    clock.Advance(100);
    Pump();
    ASSERT_EQ(s.owner.posted.size(), 1u);
    EXPECT_EQ(s.owner.posted[0], std::make_pair(WM_PRESET_HOLD, WPARAM{0}));
    // The timer was stopped when the hold was posted, so another second adds no second message.
    clock.Advance(1000);
    Pump();
    s.Release(10, 10);
    EXPECT_EQ(s.owner.posted.size(), 1u) << "the release after a hold sends nothing more";
  });
}

TEST_F(TableMonitorTest, AReleaseAfterTwoSecondsWithoutTimerTicksIsAHold) {
  InClockedChild([](FakeClock& clock) {
    Screen s;
    s.Press(420, 10);  // cell 2
    clock.Advance(2500);
    Pump();  // one late tick: 100 ms of counted hold time
    // The counted time is only 100 ms, so OnTimer has posted nothing; the 2500 ms on the clock
    // make the release a hold.
    s.Release(420, 10);
    ASSERT_EQ(s.owner.posted.size(), 1u);
    EXPECT_EQ(s.owner.posted[0], std::make_pair(WM_PRESET_HOLD, WPARAM{2}));
  });
}

TEST_F(TableMonitorTest, ReleasesOffTheControlOrOnAnotherCellSendNothing) {
  InClockedChild([](FakeClock& clock) {
    Screen s;
    struct Case {
      POINT press, release;
    };
    // In order: below the table, right of it, on cell 1 after a press on cell 0, and a press in
    // the bottom two rows of pixels, which belong to no cell.
    for (const Case& c : {Case{{10, 10}, {10, 200}}, Case{{10, 10}, {700, 10}}, Case{{10, 10}, {220, 10}},
                          Case{{10, 158}, {10, 158}}}) {
      s.Press(c.press.x, c.press.y);
      clock.Advance(300);
      Pump();
      s.Release(c.release.x, c.release.y);
      EXPECT_TRUE(s.owner.posted.empty()) << c.release.x << "," << c.release.y;
    }
    // The column clamp: the last pixels of a row tap the third cell, not the next row's first.
    s.Press(628, 20);
    s.Release(628, 20);
    ASSERT_EQ(s.owner.posted.size(), 1u);
    EXPECT_EQ(s.owner.posted[0], std::make_pair(WM_PRESET_CLICK, WPARAM{2}));
  });
}

TEST_F(TableMonitorTest, TheCurrentValidCellIsFilledAndEmptySlotsShowTheScreen) {
  InClockedChild([](FakeClock&) {
    Screen s;
    const HWND top = s.owner.GetSafeHwnd();
    const CRect current = CTableMonitor::CellRect(kWidth, kHeight, 1);
    // Inside the inset fill, clear of the centred text.
    EXPECT_EQ(Shown(top, kPlace.left + current.left + 10, kPlace.top + current.top + 10), CTableMonitor::kCurrentFill);
    EXPECT_EQ(Shown(top, kPlace.left + current.left + 4, kPlace.top + current.top + 4), kScreen) << "inset by 8";
    const CRect other = CTableMonitor::CellRect(kWidth, kHeight, 0);
    EXPECT_EQ(Shown(top, kPlace.left + other.left + 10, kPlace.top + other.top + 10), kScreen);

    // A current slot that is not valid is not filled; the empty slot 4 draws nothing at all.
    CTableMonitor::Cells cells = s.table.GetCells();
    s.table.SetCells(cells, 4);
    s.table.Redraw();
    Pump();
    const CRect empty = CTableMonitor::CellRect(kWidth, kHeight, 4);
    // Samples the middle line, where vertically centred text would run, from x = 211 to 414 within
    // the cell's 211 to 420.
    for (int x = empty.left; x < empty.right; x += 7) {
      ASSERT_EQ(Shown(top, kPlace.left + x, kPlace.top + empty.CenterPoint().y), kScreen) << x;
    }
    // Cell 1 is no longer current, so the redraw must also have removed its earlier fill.
    EXPECT_EQ(Shown(top, kPlace.left + current.left + 10, kPlace.top + current.top + 10), kScreen);
  });
}

}  // namespace
