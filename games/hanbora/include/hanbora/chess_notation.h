// A text form of a chess position, for tools and test fixtures.
//
// Ten rows separated by '/', rank 1 (black's back rank, the top of the screen) first. In a row, a
// letter is a piece and a digit 1..9 a run of empty squares, from file 1 to file 9; each row covers
// nine files. Letters: K king, A advisor, E elephant, H horse, R chariot, C cannon, P pawn; upper case
// red, lower case black. After a space, the side to move: 'r' red or 'b' black (red when left out).
// Example, the starting position:
//     rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r
// Piece ids follow the starting order: within one side and kind, the pieces sorted by file and then
// by rank take that kind's ids in turn (the red pawns 11..15 from file 1 to file 9, and so on).
#pragma once

#include <hanbora/chess_types.h>

#include <string>
#include <string_view>

struct CHESS_POSITION {
  CHESS_PIECES pieces{};
  int side = CHESS_SIDE_RED;
};

// Reads the text form. Refuses (and says why in `error`) bad letters or row lengths, more pieces of a
// kind than a side has, a piece on a square it can never stand on, and a missing king.
bool ParseChessPosition(std::string_view text, CHESS_POSITION& position, std::string* error = nullptr);

std::string FormatChessPosition(const CHESS_POSITION& position);

// The letter of a piece id (upper case red, lower case black); '.' for CHESS_NO_PIECE.
char ChessPieceLetter(int piece);

// A move as "<letter> x,y-x,y", for example "C 2,8-5,8".
std::string FormatChessMove(int piece, CHESS_SQUARE from, CHESS_SQUARE to);
