// The screen that Dockel and Vantis share around their player panel: the six skinned buttons, the
// shuffle and repeat menu, the two mode icons, the caption and the dialog's timers. Each program
// describes what sets its screen apart in a PLAYER_SCREEN; the dialog lays itself out from both and
// the screen tests probe by them.
#pragma once

#include <sources/panel_layout.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vemo::sources {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 480;

struct ButtonPlace {
  UINT id;
  POINT at;
  const wchar_t* image;
};
inline constexpr std::size_t kButtonCount = 6;
inline constexpr DWORD kButtonStyle = 0x182;
// The buttons by what they do, in the order they are made: the first one's style is copied by the
// others.
enum ButtonRole : std::size_t { kMenuButton, kPrevButton, kPlayButton, kNextButton, kMinimizeButton, kCloseButton };
// The buttons where both programs have them; the window buttons' images differ.
constexpr std::array<ButtonPlace, kButtonCount> ButtonsAt(UINT menu, UINT prev, UINT play, UINT next, UINT minimize,
                                                          UINT close, const wchar_t* minimizeImage,
                                                          const wchar_t* closeImage) {
  return {{
      {menu, {560, 115}, L"Dockel_Menu"},
      {prev, {460, 205}, L"Dockel_Prev"},
      {play, {560, 305}, L"Dockel_Play"},
      {next, {660, 205}, L"Dockel_Next"},
      {minimize, {640, 10}, minimizeImage},
      {close, {720, 10}, closeImage},
  }};
}

// A menu row sets one of the two modes to a value; a row with id 0 is a separator.
enum class PlayMode { kShuffle, kRepeat };
struct MenuRow {
  UINT id;
  int textId;
  PlayMode mode = PlayMode::kShuffle;
  std::uint8_t value = 0;
};
inline constexpr POINT kMenuAt{400, 200};
inline constexpr int kMenuWidth = 400;

inline constexpr POINT kShuffleIconAt{390, 392};
inline constexpr POINT kRepeatIconAt{460, 392};
inline constexpr int kIconSize = 48;

inline constexpr RECT kCaption{110, 20, 420, 72};

inline constexpr UINT_PTR kOpenTimer = 101;
inline constexpr UINT kOpenDelayMs = 100;
inline constexpr UINT_PTR kShuffleTimer = 104;
inline constexpr UINT_PTR kRepeatTimer = 106;

struct PLAYER_SCREEN {
  UINT dialogId;
  const wchar_t* title;
  int captionText;
  // In the order of ButtonRole.
  std::span<const ButtonPlace, kButtonCount> buttons;
  // Whether each button's image has a "_FOCUS" partner for its pressed look.
  bool pressedImages;
  std::span<const MenuRow> menuRows;
  // The repeat icon for each repeat mode from 1 on.
  std::span<const wchar_t* const> repeatIcons;
  // Whether an open browser keeps the shuffle icon's place from being restored over its list.
  bool browserKeepsShufflePlace;
  // From a menu choice to the mode's redraw.
  UINT modeDelayMs;
};

}  // namespace vemo::sources
