// Move generation and coverage through the public interface, on the caller's board and piece list.
#include "chess_engine_impl.h"

using namespace hanbora_detail;

namespace {

CHESS_SQUARE ToSquare(int s) { return {SquareX(s), SquareY(s)}; }

}  // namespace

// Works on a local packed copy, so the board that a search is using stays untouched. Any side
// other than red or black leaves the list empty.
int CChessEngine::GenerateMoves(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side,
                                CHESS_MOVE_LIST& moves) const {
  moves.count = 0;
  if (side != CHESS_SIDE_RED && side != CHESS_SIDE_BLACK) return 1;
  PackedBoard packed;
  packed.Load(board, pieces);
  PackedMoveList list;
  const int result = GeneratePackedMoves(packed, side, list);
  moves.count = list.count;
  for (int i = 0; i < list.count; ++i) {
    moves.piece[i] = list.piece[i];
    moves.to[i] = ToSquare(list.to[i]);
  }
  return result;
}

// Adds to `coverage` without clearing it, so counts from an earlier call stay in unless the caller
// starts from an empty table.
void CChessEngine::ComputeAttacks(const CHESS_BOARD& board, const CHESS_PIECES& pieces,
                                  CHESS_COVERAGE& coverage) const {
  PackedBoard packed;
  packed.Load(board, pieces);
  for (int id = 0; id < CHESS_PIECE_COUNT; ++id) {
    if (packed.square[id] == kCaptured) continue;
    ForEachTarget(packed, id, [&](int to) {
      coverage.mobility[id] += 1;
      const std::uint8_t target = packed.cell[to];
      if (target != kEmpty) coverage.relation[id][target] = 1;
      return true;
    });
  }
}

// Overwrites the piece's own entries but adds to the shared hit counts, so its old hits must be
// cleared or taken back first, as EvaluateAfterMove does with forget(). Integer division rounds
// the shares down: kind 3 with 4 targets is worth 520 + 32 * 4 = 648, with a defence share of 162
// and an attack share of 149.
void CChessEngine::Impl::ComputeCoverage(int id) {
  static constexpr int kBase[7] = {300, 400, 650, 520, 900, 585, 150};
  static constexpr int kMobilityWeight[7] = {0, 0, 0, 32, 11, 7, 0};
  int count = 0;
  std::uint32_t bits = 0;
  std::uint8_t* sideHits = current.hits[id >> 4];
  ForEachTarget(board, id, [&](int to) {
    ++count;
    const std::uint8_t target = board.cell[to];
    if (target != kEmpty) {
      ++sideHits[target];
      bits |= 1u << target;
    }
    return true;
  });
  const int kind = kChessPieceKind[id];
  int value = kBase[kind] + kMobilityWeight[kind] * count;
  if (kind == CHESS_KIND_PAWN) value += kPieceTables.pawnBonus[id >> 4][board.square[id]];
  current.value[id] = value;
  current.defendShare[id] = value * 25 / 100;
  current.attackShare[id] = value * 23 / 100;
  current.covers[id] = bits;
}
