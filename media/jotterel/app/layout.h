// Jotterel's screen: every id, rectangle and colour, shared by the program and its screen tests.
#pragma once

#include <base/wintypes.h>
#include <core/coretypes.h>

namespace vemo::jotterel {

constexpr int kAppId = APP_ID_PICTURE_VIEWER;
constexpr const wchar_t* kTitle = L"PIC";
constexpr UINT kViewerTemplate = 102;
constexpr UINT kToolbarTemplate = 103;

constexpr UINT_PTR kSlideTimer = 102;
constexpr UINT kSlideMs = 3000;
constexpr UINT_PTR kToolbarTimer = 101;
constexpr UINT kToolbarMs = 3000;

constexpr RECT kToolbarRect{600, 0, 800, 30};
constexpr int kToolbarWidth = 200;
constexpr int kToolbarHeight = 30;
constexpr COLORREF kToolbarColour = 0xFBF2EE;
constexpr COLORREF kChosenColour = 0x00FFFF;
// The cells behind the slide-show and pause buttons that show which of the two is on.
constexpr RECT kPlayCell{0, 0, 40, 30};
constexpr RECT kPauseCell{40, 0, 80, 30};

constexpr UINT kIdClose = 1000;
constexpr UINT kIdPrev = 1001;
constexpr UINT kIdNext = 1002;
constexpr UINT kIdSlideShow = 1003;
constexpr UINT kIdPause = 1004;
constexpr DWORD kButtonStyle = 0x182;

struct ToolbarButton {
  UINT id;
  POINT at;
  const wchar_t* image;
};
constexpr ToolbarButton kToolbarButtons[] = {
    {kIdSlideShow, {7, 5}, L"PHOTO_PLAY"}, {kIdPause, {47, 5}, L"PHOTO_PAUSE"},  {kIdPrev, {87, 5}, L"PHOTO_PREV"},
    {kIdNext, {127, 5}, L"PHOTO_NEXT"},    {kIdClose, {167, 5}, L"PHOTO_CLOSE"},
};

// Pictures declaring more pixels than this are not decoded (and files larger than the byte cap
// are not read): a picture on a stick must not take the unit's memory.
constexpr unsigned long long kMaxPicturePixels = 64ull * 1024 * 1024;
constexpr unsigned long long kMaxPictureBytes = 128ull * 1024 * 1024;

}  // namespace vemo::jotterel
