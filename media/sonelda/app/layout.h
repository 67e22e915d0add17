// Sonelda's screen: every id, rectangle, font and timer, shared by the program and its tests.
#pragma once

#include <base/wintypes.h>
#include <core/coretypes.h>

namespace vemo::sonelda {

// The id under which the program reports its status and main window and receives its codes.
constexpr int kAppId = APP_ID_AUDIO_PLAYER;
constexpr const wchar_t* kTitle = L"MP3";
constexpr UINT kTemplate = 102;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;

// Buttons by control id and position.
constexpr UINT kIdClose = 104;
constexpr UINT kIdPlay = 1002;
constexpr UINT kIdPrev = 1003;
constexpr UINT kIdNext = 1004;
constexpr UINT kIdMenu = 1005;
constexpr UINT kIdSlider = 1008;
constexpr UINT kIdMinimise = 1009;
constexpr UINT kIdPageDown = 1024;
constexpr UINT kIdPageUp = 1025;
constexpr UINT kIdLocal = 1026;
constexpr UINT kIdSd = 1027;
constexpr UINT kIdUsb = 1028;

// A button's control id, its position and the name of its picture; no size is given here.
struct ButtonPlace {
  UINT id;
  POINT at;
  const wchar_t* image;
};
constexpr ButtonPlace kPlainButtons[] = {
    {kIdMenu, {20, 400}, L"MENU"},      {kIdPlay, {120, 400}, L"PLAY"},         {kIdPrev, {220, 400}, L"PREV"},
    {kIdNext, {320, 400}, L"NEXT"},     {kIdMinimise, {640, 10}, L"MIN"},       {kIdClose, {720, 10}, L"CLOSE"},
    {kIdPageUp, {710, 110}, L"PAGEUP"}, {kIdPageDown, {710, 250}, L"PAGEDOWN"},
};
// The three sources share one picture name and stand 120 pixels apart.
constexpr ButtonPlace kSourceButtons[] = {
    {kIdLocal, {430, 400}, L"MP3_BTN"}, {kIdSd, {550, 400}, L"MP3_BTN"}, {kIdUsb, {670, 400}, L"MP3_BTN"}};
constexpr DWORD kPlainStyle = 0x182;
constexpr DWORD kSourceStyle = 0x802;
constexpr RECT kSliderRect{20, 340, 355, 380};

// Menu ids, in the menu's order (0 a separator).
constexpr UINT kIdAddFiles = 32771;
// Menu choices and buttons end in the same switch in CSoneldaDlg::OnCommand, so no menu id may
// equal a button's id.
constexpr UINT kIdBrowse = 32773;
constexpr UINT kIdScan = 110;
constexpr UINT kIdRepeat = 111;
constexpr UINT kIdShuffle = 112;
constexpr UINT kIdClearList = 113;
constexpr UINT kIdSaveList = 114;
// One menu line: the command it sends and the number of its text.
struct MenuRow {
  UINT id;
  int text;
};
constexpr MenuRow kMenuRows[] = {{kIdAddFiles, 134}, {kIdBrowse, 135}, {0, 0}, {kIdScan, 136},
                                 {kIdShuffle, 140},  {kIdRepeat, 137}, {0, 0}, {kIdSaveList, 143},
                                 {kIdClearList, 138}};
constexpr int kMenuWidth = 400;
constexpr int kMenuX = 20;
// Two pixels above the bottom row of buttons, which starts at y 400.
constexpr int kMenuBottom = 398;
constexpr POINT kMenuColourPixel{20, 398};

// Rectangles of the dialog.
constexpr RECT kCaptionRect{100, 18, 350, 70};
constexpr RECT kClockRect{530, 18, 630, 70};
constexpr POINT kRepeatIcon{20, 150};
constexpr POINT kShuffleIcon{20, 200};

// The track panel.
constexpr RECT kInfoRect{350, 20, 530, 60};
constexpr RECT kCoverRect{120, 75, 320, 235};
constexpr RECT kValueRows[3] = {{90, 240, 340, 270}, {90, 270, 340, 300}, {90, 300, 340, 330}};
// Encloses the cover and the three value rows, but not kInfoRect.
constexpr RECT kTrackPanelRect{10, 70, 340, 330};

// The list panel.
constexpr int kListRows = 6;
constexpr int kListRowHeight = 50;
// Row 0; row n lies n * kListRowHeight lower, so row 2 starts at 205.
constexpr RECT kFirstListRow{370, 105, 710, 155};
// Covers rows 2 and 3, the middle of the six.
constexpr RECT kListMessageRect{370, 205, 710, 305};

// Texts of the skin.
constexpr int kTextLocal = 99;
constexpr int kTextUsb = 100;
constexpr int kTextSd = 101;
constexpr int kTextLoading = 141;
constexpr int kTextNothing = 142;
constexpr int kTextCaption = 145;
constexpr int kTextRowLabels = 146;  // 146..148

// Timers.
constexpr UINT_PTR kTimeTimer = 1;
constexpr UINT kTimeMs = 700;
constexpr UINT_PTR kLoadTimer = 3;
constexpr UINT_PTR kDiskLoadTimer = 4;
// Setting the timer again restarts the wait, so quick changes of source end in one load.
constexpr UINT kDiskLoadMs = 100;
constexpr UINT_PTR kClockTimer = 5;
constexpr UINT kClockMs = 30000;
constexpr UINT_PTR kDiskButtonsTimer = 6;
constexpr UINT_PTR kDisksChangedTimer = 7;
// Used by both disk timers, the one at start-up and the one after a disk change.
constexpr UINT kDiskMs = 2000;

// Status words of app 1.
constexpr unsigned long kStatusIdle = 1;
// The value the Manager's media test waits for to know that a track plays.
constexpr unsigned long kStatusPlaying = 3;

}  // namespace vemo::sonelda
