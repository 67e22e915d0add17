// The leaf evaluation: material weighted by mobility, pawn advance, shares of attacked and defended
// pieces, and a one-move look at hanging pieces and check.
//
// Every attacker of a piece earns the same share of it, and only one defender (the lowest-numbered)
// earns the defence share, so the sum of the shares over a side needs only, for every piece, whether it
// is defended and by how many enemies it is attacked: the coverage scan counts these per piece
// instead of building the full piece-by-piece relation table.
#include "chess_engine_impl.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace hanbora_detail;

namespace {

constexpr std::uint32_t kSideMask[2] = {0x0000FFFFu, 0xFFFF0000u};
constexpr std::uint32_t kKings = (1u << CHESS_RED_KING) | (1u << CHESS_BLACK_KING);

}  // namespace

int CChessEngine::Evaluate(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side) {
  if (side != CHESS_SIDE_RED && side != CHESS_SIDE_BLACK) return 0;
  impl_->board.Load(board, pieces);
  return impl_->Evaluate(side);
}

int CChessEngine::Impl::Evaluate(int side) {
  const int enemyKing = (1 - side) << 4;
  ClearCoverage();
  // The side's own coverage first: covering the enemy king decides at once.
  for (std::uint32_t rest = board.onBoard & kSideMask[side]; rest != 0; rest &= rest - 1) {
    ComputeCoverage(std::countr_zero(rest));
    if (current.hits[side][enemyKing] != 0) return CHESS_SCORE_COVERS_KING;
  }
  for (std::uint32_t rest = board.onBoard & kSideMask[1 - side]; rest != 0; rest &= rest - 1)
    ComputeCoverage(std::countr_zero(rest));
  return Score(side);
}

void CChessEngine::Impl::ClearCoverage() { std::memset(&current, 0, sizeof current); }

void CChessEngine::Impl::BuildBase() {
  ClearCoverage();
  std::memset(readers, 0, sizeof readers);
  for (std::uint32_t rest = board.onBoard; rest != 0; rest &= rest - 1) {
    const int id = std::countr_zero(rest);
    ComputeCoverage(id);
    const std::uint32_t bit = 1u << id;
    const int square = board.square[id];
    const int kind = kChessPieceKind[id];
    // Walks a line from the piece until `stops` pieces were met or the edge, marking each square.
    auto readLine = [&](int step, int stops) {
      for (int t = square + step; board.cell[t] != kOffBoard; t += step) {
        readers[kPieceTables.squareBit[t]] |= bit;
        if (board.cell[t] != kEmpty && --stops == 0) return;
      }
    };
    if (kind == CHESS_KIND_CHARIOT || kind == CHESS_KIND_CANNON) {
      const int stops = kind == CHESS_KIND_CHARIOT ? 1 : 2;
      for (const int step : {1, -1, 16, -16}) readLine(step, stops);
      continue;
    }
    if (kind == CHESS_KIND_KING) {
      const int enemyKing = board.square[((id >> 4) ^ 1) << 4];
      if (enemyKing != kCaptured && (enemyKing & 15) == (square & 15)) readLine(enemyKing > square ? 16 : -16, 1);
    }
    const SquareSet& reads = kPieceTables.reads[kind][id >> 4][kPieceTables.squareBit[square]];
    for (std::uint64_t bits = reads.low; bits != 0; bits &= bits - 1) readers[std::countr_zero(bits)] |= bit;
    for (std::uint64_t bits = reads.high; bits != 0; bits &= bits - 1) readers[64 + std::countr_zero(bits)] |= bit;
  }
  base = current;
}

int CChessEngine::Impl::EvaluateAfterMove(int side, int piece, int from, int to, int captured) {
  current = base;

  auto forget = [&](int id) {
    std::uint8_t* sideHits = current.hits[id >> 4];
    for (std::uint32_t bits = base.covers[id]; bits != 0; bits &= bits - 1) --sideHits[std::countr_zero(bits)];
  };
  if (captured != kEmpty) {
    forget(captured);
    current.value[captured] = 0;
    current.defendShare[captured] = 0;
    current.attackShare[captured] = 0;
    current.covers[captured] = 0;
    current.hits[0][captured] = 0;
    current.hits[1][captured] = 0;
  }

  // The moved piece, every piece that looks at its old or new square, and both kings when a king
  // moved (whether they face each other depends on where the other stands).
  std::uint32_t rescan = (1u << piece) | readers[kPieceTables.squareBit[from]] | readers[kPieceTables.squareBit[to]];
  if ((1u << piece) & kKings) rescan |= kKings;
  rescan &= board.onBoard;
  for (std::uint32_t rest = rescan; rest != 0; rest &= rest - 1) {
    const int id = std::countr_zero(rest);
    forget(id);
    ComputeCoverage(id);
  }
  return Score(side);
}

int CChessEngine::Impl::Score(int side) {
  const int enemy = 1 - side;
  if (current.hits[side][enemy << 4] != 0) return CHESS_SCORE_COVERS_KING;

  // The checker is the lowest-numbered enemy piece that covers the side's king.
  const std::uint32_t ownKingBit = 1u << (side << 4);
  int checker = CHESS_NO_PIECE;
  for (std::uint32_t rest = board.onBoard & kSideMask[enemy]; rest != 0; rest &= rest - 1) {
    const int id = std::countr_zero(rest);
    if ((current.covers[id] & ownKingBit) != 0) {
      checker = id;
      break;
    }
  }

  // Branch-free over all 16 ids of a side so that the loops vectorise; pieces off the board have
  // value and shares 0 and are covered by nothing, so they count nothing.
  int sum[2];
  int largestHanging[2];
  for (int owner = 0; owner < 2; ++owner) {
    const int first = owner << 4;
    const std::uint8_t* defenders = current.hits[owner] + first;
    const std::uint8_t* attackers = current.hits[1 - owner] + first;
    const int* value = current.value + first;
    const int* defendShare = current.defendShare + first;
    const int* attackShare = current.attackShare + first;
    int total = 0;
    int largest = 0;
    for (int i = 0; i < 16; ++i) {
      const int defended = defenders[i] != 0;
      const int hangs = defenders[i] < attackers[i];
      total += value[i] - attackers[i] * attackShare[i] + defended * defendShare[i];
      largest = std::max(largest, hangs * value[i]);
    }
    sum[owner] = total;
    largestHanging[owner] = largest;
  }
  const int total = sum[side] - sum[enemy];
  if (checker != CHESS_NO_PIECE && current.hits[enemy][checker] >= current.hits[side][checker])
    return total - largestHanging[side];
  return total + largestHanging[enemy];
}
