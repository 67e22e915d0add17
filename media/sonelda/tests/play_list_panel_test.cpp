#include "play_list_panel.h"

#include <gtest/gtest.h>

#include "layout.h"

namespace vemo::sonelda {
namespace {

void Fill(CPlayListPanel& panel, int count) {
  for (int i = 0; i < count; ++i) panel.AddRow(L"track " + std::to_wstring(i));
}

// Each row: the first visible row before, the track chosen, the first visible row after.
TEST(PlayListPanel, ChoosingATrackTurnsThePageAroundIt) {
  struct Case {
    int first, chosen, expectedFirst;
  };
  for (const Case& c : {
           Case{0, 0, 0},     // top row of the first page: nothing above
           Case{0, 3, 0},     // inside the page
           Case{0, 5, 5},     // bottom row: becomes the top row
           Case{0, 12, 12},   // below the page
           Case{10, 10, 5},   // top row: becomes the bottom row
           Case{10, 14, 10},  // inside
           Case{10, 15, 15},  // bottom row
           Case{10, 2, 0},    // above the page, near the start
           Case{10, 7, 2},    // above the page
           Case{10, 40, 10},  // not a track: ignored
           Case{10, -1, 10},
       }) {
    CPlayListPanel panel;
    Fill(panel, 30);
    // From the first page a track five or more rows down becomes the top row.
    if (c.first >= 5) panel.SetCurrent(c.first);
    ASSERT_EQ(panel.GetFirstVisible(), c.first) << "setting up first " << c.first;
    const int before = panel.GetCurrent();
    panel.SetCurrent(c.chosen);
    EXPECT_EQ(panel.GetFirstVisible(), c.expectedFirst) << c.first << " -> " << c.chosen;
    EXPECT_EQ(panel.GetCurrent(), c.chosen >= 0 && c.chosen < 30 ? c.chosen : before);
  }
}

TEST(PlayListPanel, PagesStopAtTheEnds) {
  CPlayListPanel panel;
  Fill(panel, 13);
  panel.PageDown();
  EXPECT_EQ(panel.GetFirstVisible(), 6);
  panel.PageDown();
  EXPECT_EQ(panel.GetFirstVisible(), 12);
  panel.PageDown();  // no track at 18
  EXPECT_EQ(panel.GetFirstVisible(), 12);
  panel.PageUp();
  panel.PageUp();
  panel.PageUp();
  EXPECT_EQ(panel.GetFirstVisible(), 0);

  CPlayListPanel exact;
  Fill(exact, 6);
  exact.PageDown();
  EXPECT_EQ(exact.GetFirstVisible(), 0);
}

TEST(PlayListPanel, RowsUnderAPointNameTheirTracks) {
  CPlayListPanel panel;
  Fill(panel, 8);
  panel.PageDown();  // tracks 6 and 7 in the first two rows
  const RECT row0 = CPlayListPanel::RowRect(0);
  const RECT row1 = CPlayListPanel::RowRect(1);
  const RECT row2 = CPlayListPanel::RowRect(2);
  EXPECT_EQ(panel.HitTest(POINT{row0.left, row0.top}), 6);
  EXPECT_EQ(panel.HitTest(POINT{row1.right - 1, row1.bottom - 1}), 7);
  EXPECT_EQ(panel.HitTest(POINT{row2.left + 5, row2.top + 5}), -1);  // no track there
  EXPECT_EQ(panel.HitTest(POINT{row0.left - 1, row0.top}), -1);
  EXPECT_EQ(panel.HitTest(POINT{row0.right, row0.top}), -1);
  EXPECT_EQ(CPlayListPanel::RowRect(5).bottom, 405);
}

}  // namespace
}  // namespace vemo::sonelda
