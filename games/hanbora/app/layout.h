// Hanbora's screen: the shared game screen's values for chess, and the board window's geometry and
// colours. The program draws from these and its screen tests probe pixels by them.
#pragma once

#include <base/wintypes.h>
#include <core/coretypes.h>
#include <games/game_dlg.h>
#include <gui/cool_button.h>

#include "chess_texts.h"

namespace vemo::hanbora {

inline constexpr UINT IDC_CHESS_BOARD = 129;
inline constexpr RECT kBoardRect{80, 10, 496, 470};
inline constexpr int kBoardWidth = 416;
inline constexpr int kBoardHeight = 460;
inline constexpr int kCellSize = 46;
inline constexpr int kPieceSize = 38;
inline constexpr int kShadowOffset = 4;
inline constexpr COLORREF kBoardBlue = RGB(0, 0, 255);

// The centre of a square (files 1..9, ranks 1..10) in the board window.
constexpr POINT SquareCentre(int x, int y) { return {kCellSize * (x - 1) + 24, kCellSize * (y - 1) + 22}; }
// The top-left corner of a piece's disc.
constexpr POINT PieceCorner(int x, int y) { return {kCellSize * (x - 1) + 5, kCellSize * (y - 1) + 3}; }
// The square of a point of the board window, divisions truncating toward zero; it counts only
// when it lies on the board.
constexpr POINT SquareOfPoint(int px, int py) { return {(px - 5) / kCellSize + 1, (py - 3) / kCellSize + 1}; }

inline constexpr COLORREF kShadowColour = RGB(50, 50, 0);
inline constexpr COLORREF kRedFace = RGB(255, 100, 100);
inline constexpr COLORREF kBlackFace = RGB(255, 255, 200);
inline constexpr COLORREF kRedInk = RGB(50, 0, 0);
inline constexpr COLORREF kBlackInk = RGB(0, 0, 0);

// The marks around a square: half-lengths L and S of the corner brackets, and colour.
struct MarkLook {
  int outer;
  int inner;
  COLORREF colour;
};
enum MarkMode { kMarkEmptyTarget = 0, kMarkPieceTarget = 1, kMarkSelected = 2, kMarkLastMove = 3 };
inline constexpr MarkLook kMarkLooks[4] = {
    {8, 4, RGB(0, 200, 0)},
    {18, 14, RGB(255, 255, 0)},
    {18, 14, RGB(0, 255, 0)},
    {18, 14, RGB(0, 255, 255)},
};

inline constexpr GAME_SETTINGS kChessSettings{
    .appId = APP_ID_CHESS,
    .dialogId = 103,
    .title = L"CHE",
    .titleButtonStyle = CBSTYLE_TRANSPARENT,
    .largeFontHeight = 30,
    .largeFontWeight = 700,
    .smallFontHeight = 28,
    .smallFontWeight = 700,
    .statusRect = {610, 70, 785, 170},
    .skinColours = true,
    .radios = {{605, 340, 760, 370}, {605, 380, 760, 410}, {605, 420, 760, 450}},
    .levels = {1, 2, 3},
    .defaultLevel = 2,
    .newTextId = kTextNew,
    .undoTextId = kTextUndo,
    .helpTitleId = kTextHelpTitle,
    .helpTextId = kTextHelp,
    .helpIcon = L"MAGR_BTN_CHESS",
    .texts = {},
};

// The settings with the text table, which is only known at run time.
const GAME_SETTINGS& ChessSettings();

}  // namespace vemo::hanbora
