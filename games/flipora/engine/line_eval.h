// The line evaluation kept up to date move by move, for the search.
//
// Every line the evaluation scores holds its own base-3 index (digit 1 for a disc of the computer, 2
// for one of its opponent), offset to the block of the score table for its kind of line. A move adds
// each changed square's digit weight to the lines through it, and a leaf sums one table entry per
// line, instead of gathering every line from the bitboards again. Gives exactly EvaluateBits' score.
#pragma once

#include "fast_eval.h"

#include <cstdint>

namespace flipora::bits {

// 40 features in five vectors of eight.
using LineLanes = int16_t __attribute__((vector_size(16)));
inline constexpr int kLineVectors = 5;

struct LineIndices {
  LineLanes lanes[kLineVectors];
};

struct LineEval {
  // Per square (bit): its digit weight 3^i in each line through it, 0 in the others.
  LineIndices weight[64];
  LineIndices emptyBoard;
  // The score of every index of every kind of line, kinds one after another.
  int8_t score[24000];
};

const LineEval& LineEvalTables();

inline void AddWeight(LineIndices& lines, const LineIndices& weight) {
#pragma GCC unroll 5
  for (int v = 0; v < kLineVectors; ++v) lines.lanes[v] += weight.lanes[v];
}

inline void SubtractWeight(LineIndices& lines, const LineIndices& weight) {
#pragma GCC unroll 5
  for (int v = 0; v < kLineVectors; ++v) lines.lanes[v] -= weight.lanes[v];
}

// The sum of the scores of a position's features.
inline int LineScore(const LineEval& eval, const LineIndices& lines) {
  int score = 0;
#pragma GCC unroll 5
  for (int v = 0; v < kLineVectors; ++v) {
#pragma GCC unroll 8
    for (int lane = 0; lane < 8; ++lane) score += eval.score[static_cast<uint16_t>(lines.lanes[v][lane])];
  }
  return score;
}

// A position as the search carries it: its feature indices and the sum of their scores.
struct LinePosition {
  LineIndices lines;
  int score;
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
  child.score = LineScore(eval, child.lines);
}

// The score for the computer of the position.
inline int EvaluateLines(const LinePosition& position) { return static_cast<int16_t>(position.score); }

LinePosition PositionOf(const LineEval& eval, uint64_t computer, uint64_t opponent);

}  // namespace flipora::bits
