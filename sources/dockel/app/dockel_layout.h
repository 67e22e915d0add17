// Dockel's screen: button ids and places, the menu, the icons and the timers. The dialog lays itself
// out from these and the screen test probes by them.
#pragma once

#include <sources/panel_layout.h>

namespace vemo::dockel {

inline constexpr UINT kDockelDialogId = 102;
inline constexpr wchar_t kTitle[] = L"Dockel";
inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

struct ButtonPlace {
  UINT id;
  POINT at;
  const wchar_t* image;
};
inline constexpr UINT kIdPlay = 1020;
inline constexpr UINT kIdPrev = 1021;
inline constexpr UINT kIdNext = 1022;
inline constexpr UINT kIdMenu = 1023;
inline constexpr UINT kIdMinimize = 1009;
inline constexpr UINT kIdClose = 104;
inline constexpr ButtonPlace kButtons[] = {
    {kIdMenu, {560, 115}, L"Dockel_Menu"},  // first: the others copy its style
    {kIdPrev, {460, 205}, L"Dockel_Prev"}, {kIdPlay, {560, 305}, L"Dockel_Play"}, {kIdNext, {660, 205}, L"Dockel_Next"},
    {kIdMinimize, {640, 10}, L"MIN"},      {kIdClose, {720, 10}, L"CLOSE"},
};
inline constexpr DWORD kButtonStyle = 0x182;

// The menu: shuffle off, songs, albums, a separator, repeat off, one, all.
inline constexpr UINT kItemShuffleOff = 138;
inline constexpr UINT kItemShuffleSongs = 137;
inline constexpr UINT kItemShuffleAlbums = 139;
inline constexpr UINT kItemRepeatOff = 140;
inline constexpr UINT kItemRepeatOne = 141;
inline constexpr UINT kItemRepeatAll = 142;
struct MenuRow {
  UINT id;
  int textId;
};
inline constexpr MenuRow kMenuRows[] = {
    {kItemShuffleOff, 188}, {kItemShuffleSongs, 189}, {kItemShuffleAlbums, 190}, {0, 0},
    {kItemRepeatOff, 191},  {kItemRepeatOne, 192},    {kItemRepeatAll, 193},
};
inline constexpr POINT kMenuAt{400, 200};
inline constexpr int kMenuWidth = 400;

inline constexpr POINT kShuffleIconAt{390, 392};
inline constexpr POINT kRepeatIconAt{460, 392};
inline constexpr int kIconSize = 48;

inline constexpr RECT kCaption{110, 20, 420, 72};
inline constexpr int kCaptionText = 78;

inline constexpr UINT_PTR kOpenTimer = 101;
inline constexpr UINT kOpenDelayMs = 100;
inline constexpr UINT_PTR kShuffleTimer = 104;
inline constexpr UINT_PTR kRepeatTimer = 106;
inline constexpr UINT kModeDelayMs = 100;

}  // namespace vemo::dockel
