// The rules of Radio's display controls and side dialogs that need no window: texts, ranges,
// segment tables, cells and the composed station names.
#include <gtest/gtest.h>

#include "freq_monitor.h"
#include "message_monitor.h"
#include "pty_dlg.h"
#include "segment_digits.h"
#include "station_info.h"
#include "station_name_dlg.h"

namespace {

// FM frequencies are integers in hundredths of a MHz and AM ones in kHz, so 8750 reads 87.5 while
// 531 stays 531. Regions 0 and 1 print one decimal and region 2 prints two.
TEST(FreqMonitorTest, BandLabelsAndFrequencyTexts) {
  struct Case {
    int band, freq, region;
    const wchar_t* label;
    const wchar_t* text;
  };
  for (const Case& c :
       {Case{0, 8750, 0, L"FM1", L"87.5"}, Case{3, 10800, 1, L"FM4", L"108.0"}, Case{1, 8755, 2, L"FM2", L"87.55"},
        Case{2, 9000, 2, L"FM3", L"90.00"}, Case{4, 9000, 0, L"FM", L"90.0"}, Case{10, 531, 0, L"AM", L"531"}}) {
    EXPECT_EQ(CFreqMonitor::BandLabel(c.band), c.label);
    EXPECT_EQ(CFreqMonitor::FrequencyText(c.band, c.freq, c.region), c.text);
  }
}

TEST(SegmentDigitsTest, TheSegmentTable) {
  // The segment constants are bit positions, not masks, so they have to be shifted before they can
  // be compared with what SegmentsOf returns.
  auto bits = [](std::initializer_list<int> s) {
    unsigned b = 0;
    for (int i : s) b |= 1u << i;
    return b;
  };
  using S = CSegmentDigits;
  EXPECT_EQ(S::SegmentsOf(L'0'),
            bits({S::kTop, S::kUpperLeft, S::kUpperRight, S::kLowerLeft, S::kLowerRight, S::kBottom}));
  EXPECT_EQ(S::SegmentsOf(L'1'), bits({S::kUpperRight, S::kLowerRight}));
  EXPECT_EQ(S::SegmentsOf(L'4'), bits({S::kUpperLeft, S::kUpperRight, S::kMiddle, S::kLowerRight}));
  EXPECT_EQ(S::SegmentsOf(L'7'), bits({S::kTop, S::kUpperRight, S::kLowerRight}));
  EXPECT_EQ(S::SegmentsOf(L'8'), 0x7Fu);
  EXPECT_EQ(S::SegmentsOf(L'9'), 0x7Fu & ~bits({S::kLowerLeft}));
  EXPECT_EQ(S::SegmentsOf(L'A'), 0x7Fu & ~bits({S::kBottom}));
  EXPECT_EQ(S::SegmentsOf(L'R'), bits({S::kUpperLeft, S::kUpperRight, S::kMiddle, S::kLowerLeft}));
  EXPECT_EQ(S::SegmentsOf(L'-'), bits({S::kMiddle}));
  EXPECT_EQ(S::SegmentsOf(L'x'), 0u);
}

TEST(SegmentDigitsTest, CharactersAreRightAlignedWithNarrowDotsAndSpacing) {
  const RECT rect{80, 50, 270, 110};  // H = 50: digits 25 wide, '.' 5, spacing 10
  const auto cells = CSegmentDigits::Layout(L"87.5", rect);
  ASSERT_EQ(cells.size(), 4u);
  // Cells are placed from the right edge leftwards after a 5-pixel inset: the last digit starts at
  // 240, the dot at 225, then the digits at 190 and 155.
  EXPECT_EQ(cells[3].left, 270 - 5 - 25);
  EXPECT_EQ(cells[2].left, cells[3].left - 10 - 5);
  EXPECT_EQ(cells[2].width, 5);
  EXPECT_EQ(cells[1].left, cells[2].left - 10 - 25);
  EXPECT_EQ(cells[0].left, cells[1].left - 10 - 25);

  CSegmentDigits digits;
  ASSERT_TRUE(digits.SetText(L"87.5"));
  // Fifty characters is the longest text accepted. One more is rejected whole rather than cut, and
  // the previous text stays.
  EXPECT_FALSE(digits.SetText(std::wstring(51, L'8')));
  EXPECT_EQ(digits.GetText(), L"87.5") << "a 51-character text is refused";
  EXPECT_TRUE(digits.SetText(std::wstring(50, L'8')));
}

TEST(MessageMonitorTest, RangesOrderTheirEndsAndIgnoreValuesOutside) {
  CMessageMonitor line;
  line.SetRange(10800, 8750);
  EXPECT_EQ(line.GetMin(), 8750);
  EXPECT_EQ(line.GetMax(), 10800);
  EXPECT_EQ(line.GetValue(), 8750);
  line.SetValue(9775);
  EXPECT_EQ(line.FilledWidth(), 334) << "669 x 1025 / 2050, rounded toward zero";
  // Values beyond either end are dropped, not clamped, so the 9775 set earlier survives both
  // calls.
  line.SetValue(12000);
  line.SetValue(100);
  EXPECT_EQ(line.GetValue(), 9775);
  line.SetValue(10800);
  EXPECT_EQ(line.FilledWidth(), 669);
  // Equal ends make the span zero, which the width calculation must not divide by.
  line.SetRange(531, 531);
  EXPECT_EQ(line.FilledWidth(), 0) << "an empty range fills nothing";
  line.SetText(std::wstring(2000, L'x'));
  EXPECT_EQ(line.GetText().size(), 1023u);
}

TEST(StationInfoTest, NameAndTypeAreCutToNineteenCharacters) {
  CStationInfo panel;
  panel.SetStation(L"A very long station name indeed", L"Travel & Touring");
  EXPECT_EQ(panel.GetName(), L"A very long station");
  EXPECT_EQ(panel.GetPty(), L"Travel & Touring");
}

TEST(PtyDialogTest, CellsOfBothPages) {
  struct Case {
    int page;
    POINT point;
    int pty;
  };
  // Gives a point inside a cell of the three-column grid that starts at (35, 30). Cell 17 is
  // column 2 of row 5, so its point is (555, 305).
  auto at = [](int cell) { return POINT{35 + (cell % 3) * 210 + 100, 30 + (cell / 3) * 50 + 25}; };
  // Page 1 continues from type 18, so its cell 13 is type 31, the last, and the cells after it
  // give -1. The three literal points lie just outside the grid: x 34 is left of 35, y 330 is 30 +
  // 6 x 50, and x 665 is 35 + 3 x 210.
  for (const Case& c : {Case{0, at(0), 0}, Case{0, at(17), 17}, Case{1, at(0), 18}, Case{1, at(2), 20},
                        Case{1, at(13), 31}, Case{1, at(14), -1}, Case{1, at(17), -1}, Case{0, {34, 40}, -1},
                        Case{0, {100, 330}, -1}, Case{0, {665, 40}, -1}}) {
    EXPECT_EQ(CPtyDlg::PtyAt(c.page, c.point), c.pty) << c.page << ":" << c.point.x << "," << c.point.y;
  }
}

// An index of -1 adds no text, and neither does entry 0 of the regions or kinds. Indexes 32 and 8
// are the last entries of lists of 33 and 9.
TEST(StationNameTest, NamesComposeFromRegionKindAndSuffix) {
  EXPECT_EQ(ComposeStationName(8, 2, 1), L"北京交通广播电台");
  EXPECT_EQ(ComposeStationName(0, 3, 3), L"音乐之声");
  EXPECT_EQ(ComposeStationName(1, 0, -1), L"中央");
  EXPECT_EQ(ComposeStationName(-1, -1, -1), L"");
  EXPECT_EQ(ComposeStationName(32, 8, 4), L"西安交通经济频率");
  EXPECT_EQ(kStationRegions.size(), 33u);
  EXPECT_EQ(kStationKinds.size(), 9u);
}

TEST(StationNameTest, OkTrimsSpacesAndCutsTo32Characters) {
  EXPECT_EQ(CleanStationName(L"   "), L"");
  EXPECT_EQ(CleanStationName(L"  Radio One  "), L"Radio One");
  EXPECT_EQ(CleanStationName(std::wstring(40, L'n')), std::wstring(32, L'n'));
}

}  // namespace
