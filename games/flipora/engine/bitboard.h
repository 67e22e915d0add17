// Bitboards for the search: bit (row - 1) * 8 + (column - 1) stands for the square row * 10 + column,
// so walking the bits from the lowest is walking the squares in index order.
#pragma once

#include <flipora/reversi_board.h>

#include <cstdint>
#include <cstring>

namespace flipora::bits {

inline constexpr uint64_t kFileA = 0x0101010101010101ull;  // column 1
inline constexpr uint64_t kFileH = 0x8080808080808080ull;  // column 8
inline constexpr uint64_t kInnerFiles = ~(kFileA | kFileH);

constexpr int SquareOfBit(int bit) { return (bit / 8 + 1) * 10 + bit % 8 + 1; }
constexpr int BitOfSquare(int square) { return (square / 10 - 1) * 8 + square % 10 - 1; }

inline int LowestBit(uint64_t x) { return __builtin_ctzll(x); }

// Population count without relying on a popcount instruction being enabled.
constexpr int CountBits(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

struct Discs {
  uint64_t own = 0;
  uint64_t other = 0;
};

inline Discs FromBoard(const Board& board, uint8_t colour) {
  Discs discs;
  const uint8_t opponent = Opponent(colour);
  for (int bit = 0; bit < 64; ++bit) {
    const uint8_t disc = board[SquareOfBit(bit)];
    if (disc == colour)
      discs.own |= 1ull << bit;
    else if (disc == opponent)
      discs.other |= 1ull << bit;
  }
  return discs;
}

// The moves of `own` along one direction, walking to higher bits (Up) or to lower bits; `pass` holds
// the opponent's discs that a run in that direction may cross.
template <int Step, typename Bits>
inline Bits MovesUp(Bits own, Bits pass, Bits empty) {
  Bits run = pass & (own << Step);
  run |= pass & (run << Step);
  pass &= pass << Step;
  run |= pass & (run << (2 * Step));
  pass &= pass << (2 * Step);
  run |= pass & (run << (4 * Step));
  return empty & (run << Step);
}

template <int Step, typename Bits>
inline Bits MovesDown(Bits own, Bits pass, Bits empty) {
  Bits run = pass & (own >> Step);
  run |= pass & (run >> Step);
  pass &= pass >> Step;
  run |= pass & (run >> (2 * Step));
  pass &= pass >> (2 * Step);
  run |= pass & (run >> (4 * Step));
  return empty & (run >> Step);
}

// Two boards in the lanes of one vector.
using Lanes = uint64_t __attribute__((vector_size(16)));

// A side's discs as they stand in lane 0 and with the rows in reverse order in lane 1 (the board
// upside down), where a step to a lower row is a step to a higher bit: +7, +8 and +9 there are -9, -8
// and -7 on the real board, and the columns are where they were.
inline Lanes UpsideDownToo(uint64_t x) { return Lanes{x, __builtin_bswap64(x)}; }

// Every square where `own` may play: the directions that change row on both boards at once, those
// along a row one by one.
inline uint64_t Moves(uint64_t own, uint64_t other) {
  const Lanes o = UpsideDownToo(own);
  const Lanes t = UpsideDownToo(other);
  const Lanes empty = ~(o | t);
  const Lanes inner = t & kInnerFiles;
  const Lanes moves = MovesUp<7>(o, inner, empty) | MovesUp<8>(o, t, empty) | MovesUp<9>(o, inner, empty);
  const uint64_t rowEmpty = ~(own | other);
  const uint64_t rowInner = other & kInnerFiles;
  return moves[0] | __builtin_bswap64(moves[1]) | MovesUp<1>(own, rowInner, rowEmpty) |
         MovesDown<1>(own, rowInner, rowEmpty);
}

// Whether `own` has a move along a row, where nearly every position has one: a cheap first look.
inline bool HasRowMoves(uint64_t own, uint64_t other) {
  const uint64_t empty = ~(own | other);
  const uint64_t inner = other & kInnerFiles;
  return (MovesUp<1>(own, inner, empty) | MovesDown<1>(own, inner, empty)) != 0;
}

// Every move of `own`, one direction after another; for a single board or for two at once.
template <typename Bits>
inline Bits MovesByDirection(Bits own, Bits other) {
  const Bits empty = ~(own | other);
  const Bits inner = other & kInnerFiles;
  return MovesUp<1>(own, inner, empty) | MovesDown<1>(own, inner, empty) | MovesUp<8>(own, other, empty) |
         MovesDown<8>(own, other, empty) | MovesUp<7>(own, inner, empty) | MovesDown<7>(own, inner, empty) |
         MovesUp<9>(own, inner, empty) | MovesDown<9>(own, inner, empty);
}

// Whether `own` has any move.
inline bool HasMoves(uint64_t own, uint64_t other) {
  return HasRowMoves(own, other) || MovesByDirection(own, other) != 0;
}

// The moves of both sides at once: lane 0 those of `own`, lane 1 those of `other`.
inline Lanes MovesOfBoth(uint64_t own, uint64_t other) {
  return MovesByDirection(Lanes{own, other}, Lanes{other, own});
}

// The squares beyond `bit` in each direction up to the edge, nearest first in walking order.
struct Rays {
  // The four directions walking to higher bits, two to a vector: (+1, +7) and (+8, +9).
  alignas(16) uint64_t up[64][2][2] = {};
  // The four walking to lower bits: -1, -7, -8, -9.
  uint64_t down[64][4] = {};

  constexpr Rays() {
    constexpr int kRowStep[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    constexpr int kColumnStep[8] = {1, -1, 0, 1, -1, 1, 0, -1};
    for (int d = 0; d < 8; ++d) {
      for (int bit = 0; bit < 64; ++bit) {
        uint64_t mask = 0;
        int row = bit / 8 + kRowStep[d];
        int column = bit % 8 + kColumnStep[d];
        for (; row >= 0 && row < 8 && column >= 0 && column < 8; row += kRowStep[d], column += kColumnStep[d])
          mask |= 1ull << (row * 8 + column);
        if (d < 4)
          up[bit][d / 2][d % 2] = mask;
        else
          down[bit][d - 4] = mask;
      }
    }
  }
};

inline constexpr Rays kRays;

// Walking to lower bits the nearest square that is not the opponent's is the highest one of the ray;
// the run of the ray above it turns over when that square is ours (none when there is no such
// square, or it is the first one). Which way that goes is anybody's guess, so it is worked out without
// a branch.
inline uint64_t FlipsDown(uint64_t own, uint64_t other, uint64_t ray) {
  const uint64_t stop = ray & ~other;
  const uint64_t outflank = (0x8000000000000000ull >> __builtin_clzll(stop | 1)) & stop & own;
  return ray & (0 - (outflank << 1));
}

// The discs a move of `own` on `bit` turns over. Walking to higher bits the nearest such square is the
// lowest one: those four directions are worked out two at a time, the run being every square of the
// ray below it when it is ours. When it is not, `below` wraps round to every bit, and its top bit
// then clears the run.
__attribute__((always_inline)) inline uint64_t Flips(uint64_t own, uint64_t other, int bit) {
  const Lanes ownLanes = {own, own};
  const Lanes otherLanes = {other, other};
  Lanes up = {0, 0};
#pragma GCC unroll 2
  for (int pair = 0; pair < 2; ++pair) {
    Lanes ray;
    std::memcpy(&ray, kRays.up[bit][pair], sizeof ray);
    const Lanes stop = ray & ~otherLanes;
    const Lanes below = (stop & (0 - stop) & ownLanes) - 1;
    up |= below & ray & ((below >> 63) - 1);
  }
  return up[0] | up[1] | FlipsDown(own, other, kRays.down[bit][0]) | FlipsDown(own, other, kRays.down[bit][1]) |
         FlipsDown(own, other, kRays.down[bit][2]) | FlipsDown(own, other, kRays.down[bit][3]);
}

}  // namespace flipora::bits
