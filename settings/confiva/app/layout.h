// Where Confiva's parts lie, shared by the program and its tests.
#pragma once

#include <base/wintypes.h>

namespace vemo::confiva::layout {

// Fixed pixel geometry, control ids and colours for an 800x480 main dialog and the pages inside
// it. Page boxes count from the page's own corner, which kPage puts at (20, 70) on the main
// dialog, so they need that offset before they can be compared with the dialog's boxes. Right and
// bottom are exclusive: the width is right minus left, which makes a page 760 by 390.
struct Box {
  int left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
};

// The main dialog.
inline constexpr Box kScreen{0, 0, 800, 480};
inline constexpr Box kTabArea{10, 10, 790, 470};
// Inset 10 pixels from the tab area at the left, right and bottom, and 60 at the top, where the
// strip lies.
inline constexpr Box kPage{20, 70, 780, 460};
inline constexpr Box kClose{710, 10, 790, 50};
// Ids are unique only within one parent window: 1016 is also the first step button of the time
// page and Calibrate on the system page. Each parent gets its own children's commands, so these do
// not clash.
inline constexpr UINT kIdClose = 1016;
inline constexpr int kTitleWidths[3] = {150, 110, 110};
inline constexpr int kTitleTexts[3] = {344, 346, 347};

// The audio page (page coordinates). Value mode.
inline constexpr Box kAudioItems[4] = {
    {10, 60, 90, 280}, {120, 60, 200, 280}, {230, 60, 310, 280}, {340, 60, 420, 280}};
// Four rows use 50000 to 50007; a sixth row would run into kIdFadeUp.
inline constexpr UINT kIdFirstLevelButton = 50000;  // "+" of row i is 50000 + 2i, "-" one more
inline constexpr Box kGraph{505, 80, 675, 280};
inline constexpr Box kFadeUp{520, 280, 670, 340};
inline constexpr Box kFadeDown{520, 20, 670, 80};
inline constexpr Box kBalanceUp{685, 150, 765, 210};
inline constexpr Box kBalanceDown{430, 150, 500, 210};
inline constexpr UINT kIdFadeUp = 50010;
inline constexpr UINT kIdFadeDown = 50011;
inline constexpr UINT kIdBalanceUp = 50012;
inline constexpr UINT kIdBalanceDown = 50013;
// A COLORREF holds blue in the high byte: this is red 0x3A, green 0x39, blue 0x94.
inline constexpr COLORREF kButtonBackground = 0x94393A;
inline constexpr int kLevelMargin = 6;
// Preset mode.
inline constexpr int kPresetLeft = 90, kPresetRight = 490, kPresetTop = 10, kPresetPitch = 50;
inline constexpr Box kPresetMinus{107, 285, 207, 350};
inline constexpr Box kPresetPlus{585, 285, 685, 350};
inline constexpr UINT kIdPresetMinus = 1016;
inline constexpr UINT kIdPresetPlus = 1017;
inline constexpr Box kPresetFrame{90, 277, 700, 357};
inline constexpr COLORREF kPresetYellow = 0x00FFFF;

// For an item rectangle of width w: the buttons above and below, the bar inside, the label under.
constexpr Box PlusBox(const Box& item) { return {item.left, item.top - 2 * item.Width() / 3, item.right, item.top}; }
constexpr Box MinusBox(const Box& item) {
  return {item.left, item.bottom, item.right, item.bottom + 2 * item.Width() / 3};
}
constexpr Box BarBox(const Box& item) { return {item.left + 10, item.top + 2, item.right - 10, item.bottom - 2}; }
// For the first audio item, 80 wide and ending at y 280, the label is {0, 333, 100, 386}: 10
// pixels wider on each side than the item, starting where the minus button ends and still within
// the page's 390. The divisions are integer, so 80 / 3 counts as 26.
constexpr Box LabelBox(const Box& item) {
  const int w = item.Width();
  return {item.left - w / 3 + w / 5, item.bottom + 2 * w / 3, item.right + w / 3 - w / 5, item.bottom + 4 * w / 3};
}

// The time page.
inline constexpr UINT kIdApply = 1010;
inline constexpr UINT kIdFirstStep = 1016;  // "+" of field f is 1016 + 2f, "-" one more
inline constexpr POINT kStepPlus[5] = {{30, 117}, {160, 117}, {290, 117}, {500, 117}, {630, 117}};
inline constexpr POINT kStepMinus[5] = {{30, 214}, {160, 214}, {290, 214}, {500, 214}, {630, 214}};
inline constexpr int kStepWidth = 100, kStepHeight = 60;
// The year is as wide as its 100 pixel buttons; the two-digit fields are 50 wide and centred under
// theirs, such as 185 to 235 under 160 to 260.
inline constexpr Box kTimeFields[5] = {
    {30, 177, 130, 212}, {185, 177, 235, 212}, {315, 177, 365, 212}, {525, 177, 575, 212}, {655, 177, 705, 212}};
inline constexpr Box kApply{500, 320, 730, 380};
// For a drop-down list the height includes the opened list, so this box may cover the fields below
// it.
inline constexpr Box kZoneList{30, 32, 730, 384};
inline constexpr UINT kIdZoneList = 103;
// Must stay consecutive: the time page registers them as a range and subtracts the first to get an
// index.
inline constexpr UINT kIdClockKeys[3] = {1040, 1041, 1042};
inline constexpr UINT_PTR kRefreshTimer = 543;
inline constexpr UINT kRefreshMs = 30000;

// The system page.
inline constexpr UINT kIdSkinList = 101;
inline constexpr UINT kIdLanguageList = 102;
inline constexpr Box kLanguageList{20, 50, 350, 400};
inline constexpr Box kSkinList{20, 170, 350, 400};
inline constexpr Box kNavigatorField{20, 260, 500, 295};
inline constexpr Box kMcuLine{465, 320, 795, 425};
inline constexpr Box kOsLine{10, 320, 455, 420};
inline constexpr Box kSerialLine{10, 355, 790, 420};
inline constexpr UINT kIdUpgrade = 1017;
inline constexpr UINT kIdCalibrate = 1016;
inline constexpr UINT kIdSerialDebug = 1022;
inline constexpr UINT kIdBrowse = 1041;
inline constexpr UINT kIdTrace = 1023;

}  // namespace vemo::confiva::layout
