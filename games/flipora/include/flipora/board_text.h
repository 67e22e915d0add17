// A plain-text form of a board: 64 characters, row 1 first and each row from column 1, 'X' for black,
// 'O' for white and '-' (or '.') for an empty square. Blanks and line breaks are ignored, so the board
// may be written as eight lines of eight.
#pragma once

#include <flipora/reversi_board.h>

#include <string>
#include <string_view>

namespace flipora {

// Fills `board` (with its frame) from the text; false, leaving `board` alone, when the text is not
// exactly 64 squares of the characters above.
bool ParseBoardText(std::string_view text, Board& board);

// Eight lines of eight characters, each ended by '\n'.
std::string FormatBoardText(const Board& board);

}  // namespace flipora
