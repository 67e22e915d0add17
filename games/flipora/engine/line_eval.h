// The line evaluation on bitboards, kept up to date move by move, for the search.
//
// The evaluation scores features: every line of three squares or more (the short diagonals two to a
// feature), each also taking the corner terms that depend on its squares alone. A feature's score
// depends only on which of its squares hold the computer's discs and which its opponent's, so each
// feature holds its base-3 index (digit 1 for the computer, 2 for the opponent), offset to its own
// kind's block of one score table. A move adds each changed square's digit weight to the features
// through it, and a position's score is one table entry per feature, without gathering any line from
// the bitboards. Gives exactly EvaluateBoard's score.
#pragma once

#include <cstdint>

namespace flipora::bits {

// 32 features in four vectors of eight.
using LineLanes = uint16_t __attribute__((vector_size(16)));
inline constexpr int kLineVectors = 4;

struct LineIndices {
  LineLanes lanes[kLineVectors];
};

struct LineEval {
  // Per square (bit): its digit weight 3^i in each feature through it, 0 in the others.
  LineIndices weight[64];
  LineIndices emptyBoard;
  // The score of every index of every kind of feature, kinds one after another.
  int8_t score[36000];
};

const LineEval& LineEvalTables();

inline void AddWeight(LineIndices& lines, const LineIndices& weight) {
#pragma GCC unroll 4
  for (int v = 0; v < kLineVectors; ++v) lines.lanes[v] += weight.lanes[v];
}

inline void SubtractWeight(LineIndices& lines, const LineIndices& weight) {
#pragma GCC unroll 4
  for (int v = 0; v < kLineVectors; ++v) lines.lanes[v] -= weight.lanes[v];
}

// The sum of the scores of a position's features. Each vector is summed on its own, so that the
// additions do not wait for one another.
inline int LineScore(const LineEval& eval, const LineIndices& lines) {
  int sums[kLineVectors] = {};
#pragma GCC unroll 4
  for (int v = 0; v < kLineVectors; ++v) {
#pragma GCC unroll 8
    for (int lane = 0; lane < 8; ++lane) sums[v] += eval.score[lines.lanes[v][lane]];
  }
  return sums[0] + sums[1] + sums[2] + sums[3];
}

// A position as the search carries it: its feature indices. Their scores are summed only where the
// position is scored, which most positions the search makes never are.
struct LinePosition {
  LineIndices lines;
};

// The position after a move on `bit` turning `flipped`: an empty square takes digit 1 (the computer)
// or 2, and a turned disc goes from 2 to 1 or from 1 to 2.
template <bool ComputerMoves>
inline void AfterMove(const LineEval& eval, const LinePosition& parent, int bit, uint64_t flipped,
                      LinePosition& child) {
  child.lines = parent.lines;
  AddWeight(child.lines, eval.weight[bit]);
  if (!ComputerMoves) AddWeight(child.lines, eval.weight[bit]);
  for (; flipped != 0; flipped &= flipped - 1) {
    if (ComputerMoves)
      SubtractWeight(child.lines, eval.weight[__builtin_ctzll(flipped)]);
    else
      AddWeight(child.lines, eval.weight[__builtin_ctzll(flipped)]);
  }
}

// The score for the computer of the position.
inline int EvaluateLines(const LineEval& eval, const LinePosition& position) {
  return static_cast<int16_t>(LineScore(eval, position.lines));
}

// The position with the computer holding `computer` and its opponent `opponent`, built from scratch.
LinePosition PositionOf(const LineEval& eval, uint64_t computer, uint64_t opponent);

}  // namespace flipora::bits
