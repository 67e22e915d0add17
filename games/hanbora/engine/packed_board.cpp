/*
 * Works out at compile time where each stepping piece can go from every square, and at run time
 * loads positions and lists moves. BuildTables fills the step lists first, then BuildReads derives
 * from them the squares each piece looks at. GeneratePackedMoves walks those lists through
 * ForEachTarget and drops targets held by the mover's own side. A board must be loaded before
 * moves are generated from it, and the order of steps and piece ids fixes the order of the moves.
 */
#include "packed_board.h"

namespace hanbora_detail {

namespace {

constexpr bool OnBoard(int x, int y) { return x >= 1 && x <= 9 && y >= 1 && y <= 10; }

constexpr bool InPalace(int side, int x, int y) {
  return x >= 4 && x <= 6 && (side == 0 ? (y >= 8 && y <= 10) : (y >= 1 && y <= 3));
}

constexpr bool InOwnHalf(int side, int x, int y) {
  return x >= 1 && x <= 9 && (side == 0 ? (y >= 6 && y <= 10) : (y >= 1 && y <= 5));
}

// Does no capacity test: the horse, with two jumps over each of four legs, can just fill the eight
// slots.
constexpr void Add(StepList& list, int x, int y, int viaX, int viaY) {
  list.target[list.count] = static_cast<std::uint8_t>(SquareIndex(x, y));
  list.via[list.count] = static_cast<std::uint8_t>(SquareIndex(viaX, viaY));
  ++list.count;
}

// Red's pawn classes by [y][x]; black's class at (x, y) is red's at (x, 11 - y).
constexpr int kRedPawnClass[12][11] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 4, 4, 3, 2, 1, 0},
    {0, 1, 2, 3, 4, 4, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 3, 3, 3, 3, 2, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
constexpr int kPawnBonus[5] = {0, 75, 150, 225, 300};

// Runs from 0 at (1, 1) to 89 at (9, 10). Square (2, 8) gives 64, the first bit of the set's high
// word.
constexpr int SquareBit(int x, int y) { return (y - 1) * 9 + x - 1; }

// Where via repeats the target the same bit is set twice, which changes nothing.
constexpr void AddReads(SquareSet& set, const StepList& steps) {
  for (int i = 0; i < steps.count; ++i) {
    set.Add(SquareBit(SquareX(steps.target[i]), SquareY(steps.target[i])));
    set.Add(SquareBit(SquareX(steps.via[i]), SquareY(steps.via[i])));
  }
}

// Needs the finished step lists. Chariot and cannon sets stay empty, as what those pieces look at
// depends on the blockers.
constexpr void BuildReads(PieceTables& t) {
  for (int i = 0; i < 256; ++i) t.squareBit[i] = 0xFF;
  for (int x = 1; x <= 9; ++x) {
    for (int y = 1; y <= 10; ++y) {
      const int s = SquareIndex(x, y);
      const int bit = SquareBit(x, y);
      t.squareBit[s] = static_cast<std::uint8_t>(bit);
      for (int side = 0; side < 2; ++side) {
        AddReads(t.reads[CHESS_KIND_KING][side][bit], t.king[side][s]);
        AddReads(t.reads[CHESS_KIND_ADVISOR][side][bit], t.advisor[side][s]);
        AddReads(t.reads[CHESS_KIND_ELEPHANT][side][bit], t.elephant[side][s]);
        AddReads(t.reads[CHESS_KIND_HORSE][side][bit], t.horse[s]);
        AddReads(t.reads[CHESS_KIND_PAWN][side][bit], t.pawn[side][s]);
      }
    }
  }
}

constexpr PieceTables BuildTables() {
  PieceTables t{};
  for (int x = 1; x <= 9; ++x) {
    for (int y = 1; y <= 10; ++y) {
      const int s = SquareIndex(x, y);
      for (int side = 0; side < 2; ++side) {
        // The order of these rows is the generation order, which affects how equal scores are
        // sorted and chosen.
        const int king[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& d : king) {
          if (InPalace(side, x + d[0], y + d[1])) Add(t.king[side][s], x + d[0], y + d[1], x + d[0], y + d[1]);
        }
        const int advisor[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (const auto& d : advisor) {
          if (InPalace(side, x + d[0], y + d[1])) Add(t.advisor[side][s], x + d[0], y + d[1], x + d[0], y + d[1]);
        }
        const int elephant[4][2] = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2}};
        for (const auto& d : elephant) {
          // Testing only the target keeps the elephant on its own side of the river. From (3, 10)
          // the step (2, -2) reaches (5, 8) through the eye at (4, 9).
          if (InOwnHalf(side, x + d[0], y + d[1]))
            Add(t.elephant[side][s], x + d[0], y + d[1], x + d[0] / 2, y + d[1] / 2);
        }
        const int forward = side == 0 ? -1 : 1;
        if (OnBoard(x, y + forward)) Add(t.pawn[side][s], x, y + forward, x, y + forward);
        // Sideways steps open once the pawn has crossed the river: ranks 1 to 5 for red, 6 to 10
        // for black.
        if (side == 0 ? y <= 5 : y >= 6) {
          if (OnBoard(x + 1, y)) Add(t.pawn[side][s], x + 1, y, x + 1, y);
          if (OnBoard(x - 1, y)) Add(t.pawn[side][s], x - 1, y, x - 1, y);
        }
        // A red pawn on (5, 7) has class 2 and gets 150; a black one on (5, 4) mirrors to the same
        // entry.
        t.pawnBonus[side][s] = static_cast<std::int16_t>(kPawnBonus[kRedPawnClass[side == 0 ? y : 11 - y][x]]);
      }
      // leg, then its two jumps
      const int horse[4][6] = {
          {1, 0, 2, 1, 2, -1}, {-1, 0, -2, 1, -2, -1}, {0, 1, 1, 2, -1, 2}, {0, -1, 1, -2, -1, -2}};
      for (const auto& j : horse) {
        for (int k = 0; k < 2; ++k) {
          const int tx = x + j[2 + 2 * k];
          const int ty = y + j[3 + 2 * k];
          // From (2, 10) the leg (2, 9) leads to (3, 8) and (1, 8). The leg needs no test, being
          // on the board whenever the jump is.
          if (OnBoard(tx, ty)) Add(t.horse[s], tx, ty, x + j[0], y + j[1]);
        }
      }
    }
  }
  BuildReads(t);
  return t;
}

}  // namespace

// Being constant-initialized, the tables are ready before any dynamic initializer runs.
constinit const PieceTables kPieceTables = BuildTables();

// Cells come from the board and squares from the piece list, with no cross-check, so the two must
// agree.
void PackedBoard::Load(const CHESS_BOARD& board, const CHESS_PIECES& pieces) {
  // Squares outside the nine by ten keep this value, which is what stops the rays.
  cell.fill(kOffBoard);
  for (int x = 1; x <= 9; ++x) {
    for (int y = 1; y <= 10; ++y) {
      const int id = board[x][y];
      cell[SquareIndex(x, y)] = id >= 0 && id < CHESS_PIECE_COUNT ? static_cast<std::uint8_t>(id) : kEmpty;
    }
  }
  onBoard = 0;
  for (int id = 0; id < CHESS_PIECE_COUNT; ++id) {
    const CHESS_SQUARE s = pieces[id];
    square[id] = s.x != 0 && OnBoard(s.x, s.y) ? static_cast<std::uint8_t>(SquareIndex(s.x, s.y)) : kCaptured;
    if (square[id] != kCaptured) onBoard |= 1u << id;
  }
}

int GeneratePackedMoves(const PackedBoard& b, int side, PackedMoveList& moves) {
  int count = 0;
  const std::uint8_t enemyKing = static_cast<std::uint8_t>((1 - side) << 4);
  bool tookKing = false;
  const int first = side << 4;
  for (int id = first; id < first + 16; ++id) {
    if (b.square[id] == kCaptured) continue;
    ForEachTarget(b, id, [&](int to) {
      const std::uint8_t target = b.cell[to];
      if (CellSide(target) == side) return true;
      moves.piece[count] = static_cast<std::uint8_t>(id);
      moves.to[count] = static_cast<std::uint8_t>(to);
      ++count;
      // Stops this piece's targets, and the break below stops the remaining pieces, so the king's
      // capture is the last entry, where FindBestMove picks it up.
      if (target == enemyKing) {
        tookKing = true;
        return false;
      }
      return true;
    });
    if (tookKing) break;
  }
  moves.count = count;
  return tookKing ? 0 : 1;
}

}  // namespace hanbora_detail
