// Vantis's screen: button ids and places, the menu, the icons and the timers.
#pragma once

#include <sources/panel_layout.h>

namespace vemo::vantis {

inline constexpr UINT kVantisDialogId = 102;
inline constexpr wchar_t kTitle[] = L"Vantis";
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

struct ButtonPlace {
  UINT id;
  POINT at;
  const wchar_t* image;
};
inline constexpr UINT kIdMinimize = 1000;
inline constexpr UINT kIdClose = 1001;
inline constexpr UINT kIdMenu = 1002;
inline constexpr UINT kIdPrev = 1003;
inline constexpr UINT kIdNext = 1004;
inline constexpr UINT kIdPlay = 1005;
inline constexpr ButtonPlace kButtons[] = {
    {kIdMenu, {560, 115}, L"Dockel_Menu"},  // first: the others copy its style
    {kIdPrev, {460, 205}, L"Dockel_Prev"}, {kIdPlay, {560, 305}, L"Dockel_Play"}, {kIdNext, {660, 205}, L"Dockel_Next"},
    {kIdMinimize, {640, 10}, L"Min"},      {kIdClose, {720, 10}, L"Close"},
};
inline constexpr DWORD kButtonStyle = 0x182;

inline constexpr UINT kItemShuffleOff = 138;
inline constexpr UINT kItemShuffleOn = 139;
inline constexpr UINT kItemRepeatOff = 140;
inline constexpr UINT kItemRepeatOn = 141;
struct MenuRow {
  UINT id;
  int textId;
};
inline constexpr MenuRow kMenuRows[] = {
    {kItemShuffleOff, 188}, {kItemShuffleOn, 189}, {0, 0}, {kItemRepeatOff, 191}, {kItemRepeatOn, 192},
};
// What each item sends to the box.
inline constexpr std::uint8_t kShuffleOn = 0x10;
inline constexpr std::uint8_t kShuffleOff = 0x11;
inline constexpr std::uint8_t kRepeatOn = 0x12;
inline constexpr std::uint8_t kRepeatOff = 0x13;
inline constexpr POINT kMenuAt{400, 200};
inline constexpr int kMenuWidth = 400;

inline constexpr POINT kShuffleIconAt{390, 392};
inline constexpr POINT kRepeatIconAt{460, 392};
inline constexpr int kIconSize = 48;

inline constexpr RECT kCaption{110, 20, 420, 72};
inline constexpr int kCaptionText = 77;

inline constexpr UINT_PTR kOpenTimer = 101;
inline constexpr UINT kOpenDelayMs = 100;
inline constexpr UINT_PTR kShuffleTimer = 104;
inline constexpr UINT_PTR kRepeatTimer = 106;
inline constexpr UINT kModeDelayMs = 300;

}  // namespace vemo::vantis
