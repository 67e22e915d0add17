// The line evaluation on bitboards, for the search. Gives exactly EvaluateBoard's score.
#pragma once

#include <flipora/reversi_search.h>

#include <cstdint>

namespace flipora::bits {

// Score of the position for the side holding `own`, the opponent holding `other`.
int EvaluateBits(uint64_t own, uint64_t other);

// Line tables for a kind of line of `length` squares, by base-3 index (digit 1 for the scored colour,
// 2 for the opponent, 0 for empty): the edge rows, the edge columns and main diagonals, the inner lines of
// eight, the lines of seven beside a main diagonal, and the shorter diagonals.
enum class LineKind { EdgeRow, EdgeColumn, Inner, BesideMain, Short };
void FillLineScores(int8_t* table, int length, LineKind kind);

// What the corners add: for each corner, 10 when `own` holds it, else 2 less for each of its three
// neighbours `own` holds; and kCornerLoss less for each corner `other` holds.
inline int CornerTerm(uint64_t own, int corner, int n1, int n2, int n3) {
  if (own >> corner & 1) return 10;
  return -2 * static_cast<int>((own >> n1 & 1) + (own >> n2 & 1) + (own >> n3 & 1));
}

inline int CornerTerms(uint64_t own, uint64_t other) {
  return CornerTerm(own, 0, 1, 8, 9) + CornerTerm(own, 7, 6, 15, 14) + CornerTerm(own, 56, 48, 57, 49) +
         CornerTerm(own, 63, 55, 62, 54) -
         kCornerLoss * static_cast<int>((other & 1) + (other >> 7 & 1) + (other >> 56 & 1) + (other >> 63));
}

}  // namespace flipora::bits
