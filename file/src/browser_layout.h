// Where everything of the file browser sits, its control ids, timers and fixed colours. The dialog
// lays itself out from these values and its tests probe pixels at the same places.
#pragma once

#include <base/wintypes.h>

namespace vemo::file {

struct Box {
  int left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr RECT Rect() const { return {left, top, right, bottom}; }
};

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;
inline constexpr UINT kBrowserTemplate = 129;

// Control ids.
inline constexpr int kIdClose = 1000;
inline constexpr int kIdList = 1001;
inline constexpr int kIdLoc = 1002;
inline constexpr int kIdSd = 1003;
inline constexpr int kIdUsb = 1004;
inline constexpr int kIdOption = 1005;
inline constexpr int kIdAll = 1006;
inline constexpr int kIdUp = 1007;

// Menu rows.
inline constexpr UINT kRowDelete = 101;
inline constexpr UINT kRowCopy1 = 102;
inline constexpr UINT kRowCopy2 = 103;
inline constexpr UINT kRowOpen = 104;
inline constexpr int kMenuWidth = 400;

// Timers.
inline constexpr UINT_PTR kTimerRefreshRetry = 101;
inline constexpr UINT_PTR kTimerDeferredOpen = 102;
inline constexpr UINT_PTR kTimerCloseRetry = 103;
inline constexpr UINT_PTR kTimerFirstListing = 104;
inline constexpr UINT kPollMs = 10;
inline constexpr UINT kDeferredOpenMs = 100;

// Page titles and the area they frame.
inline constexpr Box kTitleArea{10, 10, 790, 470};
inline constexpr Box kTitleRow{0, 0, 790, 70};  // invalidated on a page change
inline constexpr int kTitleWidth = 120;
inline constexpr int kWideTitleWidth = 360;

inline constexpr Box kClose{710, 10, 790, 50};
inline constexpr Box kOption{25, 406, 145, 456};
inline constexpr Box kAll{147, 406, 267, 456};
inline constexpr Box kUp{269, 406, 389, 456};
inline constexpr Box kUpSingle{147, 406, 267, 456};
inline constexpr Box kLoc{411, 406, 531, 456};
inline constexpr Box kUsb{533, 406, 653, 456};
inline constexpr Box kSd{655, 406, 775, 456};
inline constexpr Box kList{20, 70, 780, 460};
inline constexpr POINT kButtonColourAt{25, 406};  // the "NORMAL" pixel the bottom buttons are painted in

// Icons and thumbnails.
inline constexpr int kIconSize = 32;
inline constexpr int kThumbSize = 64;
inline constexpr int kTypeIconCount = 12;
inline constexpr int kIconSpacing = 124;

// The storage overview.
inline constexpr Box kOverviewArea{20, 70, 780, 460};
inline constexpr Box kOverviewHeading{30, 70, 780, 105};
inline constexpr int kBarUsedY = 125;
inline constexpr int kBarFolderY[4] = {175, 225, 275, 325};
inline constexpr int kBarHeight = 35;
inline constexpr int kBarLabelLeft = 30;
inline constexpr int kBarLabelRight = 195;
inline constexpr int kBarLeft = 205;
inline constexpr int kBarWidth = 400;
inline constexpr int kBarValueLeft = 625;
inline constexpr int kBarValueRight = 800;
inline constexpr COLORREF kBarFrame = 0x00FFFFFF;
inline constexpr COLORREF kBarEmpty = 0x00FF8080;
inline constexpr COLORREF kBarFilled = 0x00307B19;
inline constexpr COLORREF kBarLight = 0x007DAC6F;
inline constexpr COLORREF kBarShadow = 0x00193E0D;
inline constexpr COLORREF kBarText = 0x00FFFFFF;

}  // namespace vemo::file
