// The line evaluation kept up to date move by move, for the search.
//
// Every line the evaluation scores holds its own base-3 index (digit 1 for a disc of the computer, 2
// for one of its opponent), offset to the block of the score table for its kind of line. A move adds
// each changed square's digit weight to the lines through it, and a leaf sums one table entry per
// line, instead of gathering every line from the bitboards again. Gives exactly EvaluateBits' score.
#pragma once

#include "fast_eval.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace flipora::bits {

// 38 lines in five vectors of eight; the two spare lanes always index a zero score.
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
  int8_t score[23000];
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

// Bit 2k set when lane k of the two vectors differs.
inline unsigned ChangedLanes(LineLanes a, LineLanes b) {
#if defined(__SSE2__)
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(__m128i(a), __m128i(b)))) & 0x5555u;
#else
  unsigned changed = 0;
  for (int lane = 0; lane < 8; ++lane)
    if (a[lane] != b[lane]) changed |= 1u << (2 * lane);
  return changed;
#endif
}

// The sum of the line scores of a position.
inline int LineScore(const LineEval& eval, const LineIndices& lines) {
  int score = 0;
  for (int v = 0; v < kLineVectors; ++v)
    for (int lane = 0; lane < 8; ++lane) score += eval.score[static_cast<uint16_t>(lines.lanes[v][lane])];
  return score;
}

// A position as the search carries it: its line indices and the sum of their scores.
struct LinePosition {
  LineIndices lines;
  int score;
};

// The position after a move on `bit` turning `flipped`: an empty square takes digit 1 (the computer)
// or 2, and a turned disc goes from 2 to 1 or from 1 to 2. Only the lines that changed are scored again.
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
  int score = parent.score;
  for (int v = 0; v < kLineVectors; ++v) {
    for (unsigned changed = ChangedLanes(child.lines.lanes[v], parent.lines.lanes[v]); changed != 0;
         changed &= changed - 1) {
      const int lane = __builtin_ctz(changed) / 2;
      score += eval.score[static_cast<uint16_t>(child.lines.lanes[v][lane])] -
               eval.score[static_cast<uint16_t>(parent.lines.lanes[v][lane])];
    }
  }
  child.score = score;
}

// The score for the computer, holding `computer`, of the position.
inline int EvaluateLines(const LinePosition& position, uint64_t computer, uint64_t opponent) {
  return static_cast<int16_t>(position.score + CornerTerms(computer, opponent));
}

LinePosition PositionOf(const LineEval& eval, uint64_t computer, uint64_t opponent);

}  // namespace flipora::bits
