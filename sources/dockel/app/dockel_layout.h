// Dockel's screen: its button ids and images, the menu and what the menu sends. The dialog lays
// itself out from these and the screen test probes by them.
#pragma once

#include <sources/player_screen.h>

namespace vemo::dockel {

using sources::ButtonPlace;
using sources::MenuRow;
using sources::PlayMode;

inline constexpr UINT kIdPlay = 1020;
inline constexpr UINT kIdPrev = 1021;
inline constexpr UINT kIdNext = 1022;
inline constexpr UINT kIdMenu = 1023;
inline constexpr UINT kIdMinimize = 1009;
inline constexpr UINT kIdClose = 104;
inline constexpr auto kButtons =
    sources::ButtonsAt(kIdMenu, kIdPrev, kIdPlay, kIdNext, kIdMinimize, kIdClose, L"MIN", L"CLOSE");

// The menu: shuffle off, songs, albums, a separator, repeat off, one, all; each row's value is the
// mode the dock is set to.
inline constexpr UINT kItemShuffleOff = 138;
inline constexpr UINT kItemShuffleSongs = 137;
inline constexpr UINT kItemShuffleAlbums = 139;
inline constexpr UINT kItemRepeatOff = 140;
inline constexpr UINT kItemRepeatOne = 141;
inline constexpr UINT kItemRepeatAll = 142;
inline constexpr MenuRow kMenuRows[] = {
    {kItemShuffleOff, 188, PlayMode::kShuffle, 0},    {kItemShuffleSongs, 189, PlayMode::kShuffle, 1},
    {kItemShuffleAlbums, 190, PlayMode::kShuffle, 2}, {0, 0},
    {kItemRepeatOff, 191, PlayMode::kRepeat, 0},      {kItemRepeatOne, 192, PlayMode::kRepeat, 1},
    {kItemRepeatAll, 193, PlayMode::kRepeat, 2},
};
inline constexpr const wchar_t* kRepeatIcons[] = {L"Dockel_REPEAT_ONE", L"Dockel_REPEAT_ALL"};

inline constexpr sources::PLAYER_SCREEN kScreen{
    .dialogId = 102,
    .title = L"Dockel",
    .captionText = 78,
    .buttons = kButtons,
    .pressedImages = true,
    .menuRows = kMenuRows,
    .repeatIcons = kRepeatIcons,
    .browserKeepsShufflePlace = false,
    .modeDelayMs = 100,
};

}  // namespace vemo::dockel
