// The engine's own board: a 16-wide mailbox of bytes with two off-board rows and columns around the
// nine files and ten ranks, so that steps, rays and horse jumps stop on the margin without bounds
// tests. The search makes and takes back moves on it; tables give every piece's fixed targets.
#pragma once

#include <hanbora/chess_types.h>

#include <array>
#include <cstdint>
#include <utility>

namespace hanbora_detail {

constexpr int SquareIndex(int x, int y) { return (y + 2) * 16 + x + 2; }
constexpr int SquareX(int s) { return (s & 15) - 2; }
constexpr int SquareY(int s) { return (s >> 4) - 2; }

constexpr std::uint8_t kEmpty = CHESS_NO_PIECE;
constexpr std::uint8_t kOffBoard = 0xFF;
constexpr std::uint8_t kCaptured = 0;  // a piece's square when it is off the board (never a real square)

// The side of a cell's content: 0 or 1 for pieces, 2 for empty, 15 for off the board.
constexpr int CellSide(std::uint8_t cell) { return cell >> 4; }

struct PackedBoard {
  std::array<std::uint8_t, 256> cell;
  std::array<std::uint8_t, 32> square;
  std::uint32_t onBoard = 0;  // bit id: the piece is on the board

  void Load(const CHESS_BOARD& board, const CHESS_PIECES& pieces);
};

// The moves of one side: moving piece and destination square index.
struct PackedMoveList {
  int count = 0;
  std::uint8_t piece[128];
  std::uint8_t to[128];
};

// Fixed targets of one piece kind on one square, in generation order. `via` is the square that must be
// empty for the step (the elephant's eye, the horse's leg); for the other kinds it repeats the target.
struct StepList {
  std::uint8_t count = 0;
  std::uint8_t target[8] = {};
  std::uint8_t via[8] = {};
};

// A set of board squares, one bit per square (bit (y - 1) * 9 + x - 1).
struct SquareSet {
  std::uint64_t low = 0;
  std::uint64_t high = 0;

  constexpr void Add(int bit) {
    if (bit < 64)
      low |= std::uint64_t{1} << bit;
    else
      high |= std::uint64_t{1} << (bit - 64);
  }
};

struct PieceTables {
  // The square's bit in a SquareSet, by square index; 0xFF off the board.
  std::uint8_t squareBit[256] = {};
  // reads[kind][side][bit]: the squares whose content a king, advisor, elephant, horse or pawn of
  // that side on that square looks at to find its targets (for the king, without the look along the
  // file at the other king; chariots and cannons have no fixed set).
  SquareSet reads[7][2][90];
  StepList king[2][256];
  StepList advisor[2][256];
  StepList elephant[2][256];
  StepList horse[256];
  StepList pawn[2][256];
  std::int16_t pawnBonus[2][256] = {};
};

extern const PieceTables kPieceTables;

// Calls visit(target) for every target of piece `id` (on the board) in pattern order until visit
// returns false. Returns false when stopped.
template <class Visit>
inline bool ForEachTarget(const PackedBoard& b, int id, Visit&& visit) {
  const int side = id >> 4;
  const int s = b.square[id];
  const auto& cell = b.cell;
  const StepList* steps;
  bool gated = false;  // steps that need their `via` square empty
  switch (kChessPieceKind[id]) {
    case CHESS_KIND_KING: {
      const int enemy = b.square[(1 - side) << 4];
      if (enemy != kCaptured && (enemy & 15) == (s & 15)) {
        const int step = enemy > s ? 16 : -16;
        int t = s + step;
        while (t != enemy && cell[t] == kEmpty) t += step;
        if (t == enemy && !visit(t)) return false;
      }
      steps = &kPieceTables.king[side][s];
      break;
    }
    case CHESS_KIND_ADVISOR: steps = &kPieceTables.advisor[side][s]; break;
    case CHESS_KIND_ELEPHANT:
      steps = &kPieceTables.elephant[side][s];
      gated = true;
      break;
    case CHESS_KIND_HORSE:
      steps = &kPieceTables.horse[s];
      gated = true;
      break;
    case CHESS_KIND_CHARIOT:
    case CHESS_KIND_CANNON: {
      const bool cannon = kChessPieceKind[id] == CHESS_KIND_CANNON;
      constexpr int kRays[4] = {1, -1, 16, -16};
      for (const int step : kRays) {
        int t = s + step;
        while (cell[t] == kEmpty) {
          if (!visit(t)) return false;
          t += step;
        }
        if (cell[t] == kOffBoard) continue;
        if (cannon) {
          t += step;
          while (cell[t] == kEmpty) t += step;
          if (cell[t] == kOffBoard) continue;
        }
        if (!visit(t)) return false;
      }
      return true;
    }
    default: steps = &kPieceTables.pawn[side][s]; break;
  }
  const int count = steps->count;
  if (gated) {
    for (int i = 0; i < count; ++i) {
      if (cell[steps->via[i]] == kEmpty && !visit(steps->target[i])) return false;
    }
  } else {
    for (int i = 0; i < count; ++i) {
      if (!visit(steps->target[i])) return false;
    }
  }
  return true;
}

// Lists the moves of `side`; returns 0 when one takes the enemy king (the list then ends with it).
int GeneratePackedMoves(const PackedBoard& b, int side, PackedMoveList& moves);

// Sorts entries lo..hi of the parallel arrays by score, highest first (the engine's quicksort).
template <class Piece, class Square>
void SortParallel(int* scores, Piece* pieces, Square* squares, int lo, int hi) {
  auto swapEntries = [&](int a, int c) {
    std::swap(scores[a], scores[c]);
    std::swap(pieces[a], pieces[c]);
    std::swap(squares[a], squares[c]);
  };
  while (true) {
    if (hi - lo < 1) return;
    if (hi - lo == 1 && scores[hi] > scores[lo]) {
      swapEntries(lo, hi);
      return;
    }
    swapEntries((lo + hi) / 2, lo);
    const int pivot = scores[lo];
    int i = lo + 1;
    int j = hi;
    while (true) {
      while (i <= j && scores[i] >= pivot) ++i;
      while (scores[j] < pivot) --j;
      if (i >= j) break;
      swapEntries(i, j);
    }
    swapEntries(lo, j);
    if (lo < j - 1) SortParallel(scores, pieces, squares, lo, j - 1);
    lo = j + 1;
    if (lo >= hi) return;
  }
}

}  // namespace hanbora_detail
