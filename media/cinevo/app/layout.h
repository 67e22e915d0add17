// Cinevo's screen: every id, rectangle, colour and timer, shared by the program and its tests.
#pragma once

#include <base/wintypes.h>
#include <core/coretypes.h>

namespace vemo::cinevo {

constexpr int kAppId = APP_ID_VIDEO_PLAYER;
constexpr const wchar_t* kTitle = L"MP4";
constexpr UINT kTemplate = 102;
constexpr UINT kBarTemplate = 103;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 480;
// A COLORREF holds blue, green, red from the high byte down, so this is a very dark blue, close to
// black.
constexpr COLORREF kBackground = 0x080000;

constexpr UINT WM_VIEW_CLICK = 0x4CA;
constexpr const wchar_t* kViewClass = L"videoViewWindow";
constexpr RECT VIDEO_VIEW_NORMAL_RECT{0, 0, 800, 394};
constexpr RECT kViewFullRect{5, 5, 795, 475};

// Its size must agree with the two constants below: 800 - 0 = 800 wide and 480 - 395 = 85 high.
constexpr RECT kBarRect{0, 395, 800, 480};
constexpr int kBarWidth = 800;
constexpr int kBarHeight = 85;
constexpr UINT kIdClose = 1000;
constexpr UINT kIdSlider = 1001;
constexpr UINT kIdPlay = 1002;
constexpr UINT kIdPrev = 1003;
constexpr UINT kIdNext = 1004;
// Bar coordinates.
constexpr RECT kPlayRect{9, 11, 76, 74};
// Adding the bar's top of 395 gives the place on the screen: this button's top edge is at 395 + 41
// = 436.
constexpr RECT kCloseRect{728, 41, 792, 78};
constexpr RECT kPrevRect{76, 42, 108, 74};
constexpr RECT kNextRect{108, 42, 140, 74};
constexpr RECT kSliderRect{154, 42, 522, 74};
constexpr RECT kTimeRect{536, 46, 714, 70};
constexpr RECT kTitleRect{110, 0, 800, 30};
// Must lie inside kTimeRect, as its colour becomes that field's background.
constexpr POINT kTimeColourPixel{625, 58};
constexpr COLORREF kTitleColour = 0x64FFFF;
constexpr DWORD kButtonStyle = 0x182;

constexpr UINT_PTR kLoadTimer = 102;
constexpr UINT kLoadMs = 100;
constexpr UINT_PTR kTimeTimer = 201;
constexpr UINT kTimeMs = 500;
constexpr UINT_PTR kHideTimer = 202;
constexpr UINT kHideMs = 3000;

constexpr int kOverlayEscape = 0x10067;
constexpr unsigned long kStatusIdle = APP_STATUS_RUNNING;
// Differs from the idle status by the busy bit alone.
constexpr unsigned long kStatusPlaying = APP_STATUS_RUNNING | APP_STATUS_BUSY;

}  // namespace vemo::cinevo
