// Vantis's screen: its button ids and images, the menu and what the menu sends to the box.
#pragma once

#include <sources/player_screen.h>

#include <cstdint>

namespace vemo::vantis {

using sources::ButtonPlace;
using sources::MenuRow;
using sources::PlayMode;

inline constexpr UINT kIdMinimize = 1000;
inline constexpr UINT kIdClose = 1001;
inline constexpr UINT kIdMenu = 1002;
inline constexpr UINT kIdPrev = 1003;
inline constexpr UINT kIdNext = 1004;
inline constexpr UINT kIdPlay = 1005;
inline constexpr auto kButtons =
    sources::ButtonsAt(kIdMenu, kIdPrev, kIdPlay, kIdNext, kIdMinimize, kIdClose, L"Min", L"Close");

// The box knows each mode only as on or off.
inline constexpr UINT kItemShuffleOff = 138;
inline constexpr UINT kItemShuffleOn = 139;
inline constexpr UINT kItemRepeatOff = 140;
inline constexpr UINT kItemRepeatOn = 141;
inline constexpr MenuRow kMenuRows[] = {
    {kItemShuffleOff, 188, PlayMode::kShuffle, 0}, {kItemShuffleOn, 189, PlayMode::kShuffle, 1}, {0, 0},
    {kItemRepeatOff, 191, PlayMode::kRepeat, 0},   {kItemRepeatOn, 192, PlayMode::kRepeat, 1},
};
// What each item sends to the box.
inline constexpr std::uint8_t kShuffleOn = 0x10;
inline constexpr std::uint8_t kShuffleOff = 0x11;
inline constexpr std::uint8_t kRepeatOn = 0x12;
inline constexpr std::uint8_t kRepeatOff = 0x13;
inline constexpr const wchar_t* kRepeatIcons[] = {L"Dockel_REPEAT_ONE"};

inline constexpr sources::PLAYER_SCREEN kScreen{
    .dialogId = 102,
    .title = L"Vantis",
    .captionText = 77,
    .buttons = kButtons,
    .pressedImages = false,
    .menuRows = kMenuRows,
    .repeatIcons = kRepeatIcons,
    // With the browser open, the shuffle place belongs to the list.
    .browserKeepsShufflePlace = true,
    .modeDelayMs = 300,
};

}  // namespace vemo::vantis
