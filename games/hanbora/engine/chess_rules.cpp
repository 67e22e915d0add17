// The piece rules by which a move of the human is judged.
#include <hanbora/chess_types.h>

#include <cstdlib>

namespace {

bool OnBoard(CHESS_SQUARE s) { return s.x >= 1 && s.x <= 9 && s.y >= 1 && s.y <= 10; }

bool IsOneOf(CHESS_SQUARE s, std::initializer_list<CHESS_SQUARE> squares) {
  for (const CHESS_SQUARE& candidate : squares) {
    if (candidate == s) return true;
  }
  return false;
}

// Number of pieces strictly between two squares of one file or rank.
int PiecesBetween(const CHESS_BOARD& board, CHESS_SQUARE from, CHESS_SQUARE to) {
  // Each step is -1, 0 or 1. The squares must share a file or rank, or the walk could miss `to`
  // and never end. From (1,10) to (1,7) it looks at ranks 9 and 8.
  const int stepX = (to.x > from.x) - (to.x < from.x);
  const int stepY = (to.y > from.y) - (to.y < from.y);
  int count = 0;
  for (int x = from.x + stepX, y = from.y + stepY; x != to.x || y != to.y; x += stepX, y += stepY) {
    if (board[x][y] != CHESS_NO_PIECE) ++count;
  }
  return count;
}

// The first piece met walking from `from` along its file, one rank at a time in direction stepY.
int FirstPieceOnFile(const CHESS_BOARD& board, CHESS_SQUARE from, int stepY) {
  for (int y = from.y + stepY; y >= 1 && y <= 10; y += stepY) {
    if (board[from.x][y] != CHESS_NO_PIECE) return board[from.x][y];
  }
  return CHESS_NO_PIECE;
}

}  // namespace

// Clearing first empties the squares that pieces have left. Should two pieces share a square, the
// higher id stays.
void RebuildChessBoard(const CHESS_PIECES& pieces, CHESS_BOARD& board) {
  for (auto& file : board) file.fill(CHESS_NO_PIECE);
  for (int id = 0; id < CHESS_PIECE_COUNT; ++id) {
    const CHESS_SQUARE s = pieces[id];
    if (s.x != 0 && OnBoard(s)) board[s.x][s.y] = id;
  }
}

// Tells where a type may ever stand, not whether it can get there. Types 0 to 6 are red and 7 to
// 13 black; horse, chariot and cannon fall to the default and may stand anywhere.
bool IsValidChessSquare(int type, CHESS_SQUARE s) {
  if (!OnBoard(s)) return false;
  switch (type) {
    case 0: return s.x >= 4 && s.x <= 6 && s.y >= 8;
    case 7: return s.x >= 4 && s.x <= 6 && s.y <= 3;
    case 1: return IsOneOf(s, {{4, 8}, {4, 10}, {5, 9}, {6, 8}, {6, 10}});
    case 8: return IsOneOf(s, {{4, 1}, {4, 3}, {5, 2}, {6, 1}, {6, 3}});
    case 2: return IsOneOf(s, {{1, 8}, {3, 6}, {3, 10}, {5, 8}, {7, 6}, {7, 10}, {9, 8}});
    case 9: return IsOneOf(s, {{1, 3}, {3, 1}, {3, 5}, {5, 3}, {7, 1}, {7, 5}, {9, 3}});
    // Before crossing the river a pawn cannot leave its starting file, and those files are odd:
    // (3,6) is possible, (4,6) is not.
    case 6: return s.y <= 5 || (s.y <= 7 && s.x % 2 == 1);
    case 13: return s.y >= 6 || (s.y >= 4 && s.x % 2 == 1);
    default: return type >= 0 && type <= 13;
  }
}

bool IsLegalChessMove(const CHESS_BOARD& board, int piece, CHESS_SQUARE from, CHESS_SQUARE to) {
  // A taken piece, with x 0, fails the range test on `from`. Whether the piece really stands on
  // `from` is left to the caller.
  if (piece < 0 || piece >= CHESS_PIECE_COUNT || !OnBoard(from)) return false;
  const int side = kChessPieceSide[piece];
  if (!IsValidChessSquare(kChessPieceType[piece], to)) {
    // Only the flying general reaches outside its palace: the kings face each other on an open file.
    if (!OnBoard(to)) return false;
    if (piece == CHESS_RED_KING)
      return board[to.x][to.y] == CHESS_BLACK_KING && FirstPieceOnFile(board, from, -1) == CHESS_BLACK_KING;
    if (piece == CHESS_BLACK_KING)
      return board[to.x][to.y] == CHESS_RED_KING && FirstPieceOnFile(board, from, +1) == CHESS_RED_KING;
    return false;
  }
  const int target = board[to.x][to.y];
  // This also turns down a move to the piece's own square, so the distance tests below need not
  // exclude zero.
  if (target != CHESS_NO_PIECE && kChessPieceSide[target] == side) return false;

  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  const int adx = std::abs(dx);
  const int ady = std::abs(dy);
  switch (kChessPieceKind[piece]) {
    case CHESS_KIND_KING: return adx + ady < 2;
    // Straight steps need no test here: no two of the five advisor squares allowed above are
    // direct neighbours on a file or rank.
    case CHESS_KIND_ADVISOR: return adx <= 1 && ady <= 1;
    case CHESS_KIND_ELEPHANT:
      return adx == 2 && ady == 2 && board[(from.x + to.x) / 2][(from.y + to.y) / 2] == CHESS_NO_PIECE;
    case CHESS_KIND_HORSE:
      // Halving the long side gives the leg next to the horse: dx = -2 reads the square at from.x
      // - 1.
      if (adx == 2 && ady == 1) return board[from.x + dx / 2][from.y] == CHESS_NO_PIECE;
      if (adx == 1 && ady == 2) return board[from.x][from.y + dy / 2] == CHESS_NO_PIECE;
      return false;
    case CHESS_KIND_CHARIOT: return (dx == 0 || dy == 0) && PiecesBetween(board, from, to) == 0;
    case CHESS_KIND_CANNON:
      if (dx != 0 && dy != 0) return false;
      // A quiet move needs an empty path, a capture exactly one piece in between.
      return PiecesBetween(board, from, to) == (target == CHESS_NO_PIECE ? 0 : 1);
    case CHESS_KIND_PAWN:
      // One step forward or sideways, never back. Sideways steps before the river are already
      // barred by the square test: from (3,7), file 4 is not a pawn square.
      if (side == CHESS_SIDE_RED) return to.y <= from.y && (from.y - to.y) + adx < 2;
      return to.y >= from.y && (to.y - from.y) + adx < 2;
    default: return false;
  }
}
