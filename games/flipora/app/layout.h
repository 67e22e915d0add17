// Flipora's screen: the shared game screen's values for Reversi, and the board window's geometry
// and colours. The program draws from these and its screen tests probe pixels by them.
#pragma once

#include <base/wintypes.h>
#include <core/coretypes.h>
#include <games/game_dlg.h>
#include <gui/cool_button.h>

#include "reversi_texts.h"

namespace vemo::flipora {

inline constexpr UINT IDC_REVERSI_BOARD = 148;
inline constexpr RECT kBoardRect{80, 15, 530, 465};
inline constexpr int kBoardSize = 450;
inline constexpr int kCellSize = 56;
inline constexpr int kDiscSize = 48;
inline constexpr int kDiscInset = 2;
inline constexpr int kFrameInset = 3;
inline constexpr COLORREF kBoardGreen = RGB(0, 146, 0);
inline constexpr COLORREF kGridColour = RGB(150, 200, 150);
inline constexpr COLORREF kCursorColour = RGB(255, 255, 0);
inline constexpr UINT kFrameMs = 50;
inline constexpr UINT kPassDelayMs = 1000;
inline constexpr int kFrameCount = 8;

// The cell of a square (row and column 0..7) in the board window.
constexpr RECT CellRect(int row, int column) {
  return {column * kCellSize, row * kCellSize, (column + 1) * kCellSize, (row + 1) * kCellSize};
}

inline constexpr GAME_SETTINGS kReversiSettings{
    .appId = APP_ID_REVERSI,
    .dialogId = 102,
    .title = L"FLP",
    .titleButtonStyle = CBSTYLE_TRANSPARENT | CBSTYLE_WANTARROWS | CBSTYLE_NOENTER | CBSTYLE_WANTTAB,
    .largeFontHeight = 25,
    .largeFontWeight = 600,
    .smallFontHeight = 24,
    .smallFontWeight = 600,
    .statusRect = {605, 70, 785, 170},
    .skinColours = false,
    .radios = {{605, 350, 760, 380}, {605, 390, 760, 420}, {605, 430, 760, 460}},
    .levels = {0, 1, 2},
    .defaultLevel = 1,
    .newTextId = kTextNew,
    .undoTextId = kTextUndo,
    .helpTitleId = kTextHelpTitle,
    .helpTextId = kTextHelp,
    .helpIcon = L"MAGR_BTN_FLIPORA",
    .texts = {},
};

const GAME_SETTINGS& ReversiSettings();

}  // namespace vemo::flipora
