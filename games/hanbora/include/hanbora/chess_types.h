// Values shared by the chess game state and the engine: squares, the board array, the piece list and
// the per-piece tables (side, type, kind).
#pragma once

#include <array>

// A square (x, y): x is the file 1..9 from the left, y the rank 1..10 from the top. Black stands on
// ranks 1..5, red on ranks 6..10. x = 0 in a piece list marks a captured piece.
struct CHESS_SQUARE {
  int x = 0;
  int y = 0;
  friend bool operator==(const CHESS_SQUARE&, const CHESS_SQUARE&) = default;
};

// board[x][y] holds a piece id or CHESS_NO_PIECE. Only x 1..9, y 1..10 are squares; the margin stays
// empty so that neighbour look-ups need no bounds test.
using CHESS_BOARD = std::array<std::array<int, 12>, 11>;
using CHESS_PIECES = std::array<CHESS_SQUARE, 32>;

constexpr int CHESS_NO_PIECE = 32;
constexpr int CHESS_PIECE_COUNT = 32;
constexpr int CHESS_SIDE_RED = 0;
constexpr int CHESS_SIDE_BLACK = 1;
constexpr int CHESS_RED_KING = 0;
constexpr int CHESS_BLACK_KING = 16;

enum CHESS_KIND {
  CHESS_KIND_KING = 0,
  CHESS_KIND_ADVISOR = 1,
  CHESS_KIND_ELEPHANT = 2,
  CHESS_KIND_HORSE = 3,
  CHESS_KIND_CHARIOT = 4,
  CHESS_KIND_CANNON = 5,
  CHESS_KIND_PAWN = 6,
};

// Indexed by piece id 0..32; entry 32 (no piece) is -1.
inline constexpr std::array<int, 33> kChessPieceSide = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1};
inline constexpr std::array<int, 33> kChessPieceType = {0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,  6,  6,  6,  6, 7,
                                                        8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 13, 13, 13, -1};
inline constexpr std::array<int, 33> kChessPieceKind = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 6, 0,
                                                        1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 6, -1};

// First and last piece id of each side; a side's king is its first id.
inline constexpr int ChessFirstPiece(int side) { return side == 0 ? 0 : 16; }
inline constexpr int ChessLastPiece(int side) { return side == 0 ? 15 : 31; }
inline constexpr int ChessKingOf(int side) { return side == 0 ? CHESS_RED_KING : CHESS_BLACK_KING; }

// The starting squares by piece id.
inline constexpr std::array<CHESS_SQUARE, 32> kChessStartSquares = {{
    {5, 10}, {4, 10}, {6, 10}, {3, 10}, {7, 10}, {2, 10}, {8, 10}, {1, 10}, {9, 10}, {2, 8}, {8, 8},
    {1, 7},  {3, 7},  {5, 7},  {7, 7},  {9, 7},  {5, 1},  {4, 1},  {6, 1},  {3, 1},  {7, 1}, {2, 1},
    {8, 1},  {1, 1},  {9, 1},  {2, 3},  {8, 3},  {1, 4},  {3, 4},  {5, 4},  {7, 4},  {9, 4},
}};

// Fills the board with CHESS_NO_PIECE and writes every piece still on the board at its square.
void RebuildChessBoard(const CHESS_PIECES& pieces, CHESS_BOARD& board);

// Whether a piece of this type (0..13) may ever stand on the square.
bool IsValidChessSquare(int type, CHESS_SQUARE square);

// Whether the piece may move from `from` to `to` on the board, by the piece rules alone: a move that
// leaves the own king attacked is legal, and a king may take the other across an open file.
bool IsLegalChessMove(const CHESS_BOARD& board, int piece, CHESS_SQUARE from, CHESS_SQUARE to);
