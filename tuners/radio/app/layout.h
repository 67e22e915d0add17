// Radio's screen as data: every rectangle, control id, timer and fixed colour of the main dialog, so
// that the program and its screen tests read the same numbers.
#pragma once

#include <base/wintypes.h>

namespace radio {

struct Box {
  int left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  RECT Rect() const { return RECT{left, top, right, bottom}; }
};

// ---- controls of the main dialog
constexpr UINT kIdMonitor = 1000;
constexpr UINT kIdTable = 1001;
constexpr UINT kIdMessage = 1002;
constexpr UINT kIdStation = 1003;
constexpr UINT kIdUp = 1004;
constexpr UINT kIdDown = 1005;
constexpr UINT kIdFm1 = 1006;  // .. 1009 FM4
constexpr UINT kIdAm = 1010;
constexpr UINT kIdMin = 1011;
constexpr UINT kIdScan = 1013;
constexpr UINT kIdClose = 1014;
constexpr UINT kIdPty = 1017;
constexpr UINT kIdSet = 1020;
constexpr UINT kIdTa = 1021;
constexpr UINT kIdAf = 1022;
constexpr UINT kIdSeekDown = 1023;
constexpr UINT kIdSeekUp = 1024;

// ---- the Set menu
constexpr UINT kMenuName = 101;
constexpr UINT kMenuDelete = 102;
constexpr UINT kMenuDeleteAll = 105;
constexpr UINT kMenuRegion = 106;
constexpr int kMenuX = 440, kMenuY = 135, kMenuWidth = 360;

// ---- rectangles
constexpr Box kFreqBox{0, 0, 270, 130};
constexpr Box kStationBox{344, 0, 620, 130};
constexpr Box kMessageBox{4, 140, 796, 190};
constexpr Box kTableBox{20, 200, 650, 360};
constexpr Box kSetBox{670, 95, 800, 135};
// Inside the frequency display.
constexpr Box kBandLabel{20, 10, 100, 50};
constexpr Box kDigitsBox{80, 50, 270, 110};
// Inside the message line.
constexpr Box kMessageText{100, 2, 769, 56};
constexpr int kProgressWidth = 669;
// Inside the station panel.
constexpr Box kStationName{4, 14, 276, 58};
constexpr Box kStationClock{4, 54, 276, 98};
constexpr Box kStationPty{4, 92, 276, 130};

struct ButtonPlace {
  UINT id;
  int x, y;
};
constexpr ButtonPlace kBandButtons[] = {
    {kIdFm1, 20, 388}, {kIdFm1 + 1, 148, 388}, {kIdFm1 + 2, 276, 388}, {kIdFm1 + 3, 404, 388}, {kIdAm, 532, 388}};
constexpr ButtonPlace kScanPlace{kIdScan, 676, 388};
constexpr ButtonPlace kUpPlace{kIdUp, 280, 10};
constexpr ButtonPlace kDownPlace{kIdDown, 280, 80};
constexpr ButtonPlace kClosePlace{kIdClose, 720, 10};
constexpr ButtonPlace kMinPlace{kIdMin, 640, 10};
constexpr ButtonPlace kSeekUpPlace{kIdSeekUp, 676, 200};
constexpr ButtonPlace kSeekDownPlace{kIdSeekDown, 676, 288};
// PTY, TA and AF are made hidden; they keep places beside the seek buttons.
constexpr ButtonPlace kPtyPlace{kIdPty, 676, 112};
constexpr ButtonPlace kTaPlace{kIdTa, 540, 112};
constexpr ButtonPlace kAfPlace{kIdAf, 404, 112};
// Sizes used until (or unless) the skin's images size the buttons.
constexpr int kBandButtonWidth = 120, kBandButtonHeight = 72;

// ---- timers of the main dialog
constexpr UINT_PTR kTimerStart = 101;
constexpr UINT_PTR kTimerRestart = 102;
constexpr UINT_PTR kTimerClock = 103;
constexpr UINT_PTR kTimerRdsOn = 105;
constexpr UINT_PTR kTimerScan = 106;
constexpr UINT_PTR kTimerScanHold = 107;
constexpr UINT_PTR kTimerRecallFirst = 108;

// ---- fixed colours
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kMessageColour = 0xC5C5C5;

}  // namespace radio
