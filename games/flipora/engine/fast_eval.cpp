// Every line's score depends only on which of its squares hold the scored colour and which hold the
// opponent's, so it is looked up: each line is gathered into a byte per colour, the two bytes become
// one base-3 index, and a table per kind of line gives the score that the run rules assign.
#include "fast_eval.h"

#include "bitboard.h"
#include "line_rules.h"

#include <flipora/reversi_search.h>

#include <array>
#include <vector>

namespace flipora::bits {
namespace {

constexpr int kPow3[9] = {1, 3, 9, 27, 81, 243, 729, 2187, 6561};

struct LineTables {
  std::array<uint16_t, 256> base3{};  // byte -> the same digits read in base 3
  // No line scores beyond a byte's range, and bytes keep every table in the first-level cache.
  // Lines of eight: the edge rows, the edge columns and main diagonals, the inner lines.
  std::array<int8_t, 6561> edgeRow{};
  std::array<int8_t, 6561> edgeColumn{};
  std::array<int8_t, 6561> inner8{};
  std::array<int8_t, 2187> besideMain{};  // the lines of seven next to a main diagonal
  // The short lines are small enough to be looked up by their two bytes side by side, own bits low.
  std::array<int8_t, 1 << 12> short6{};
  std::array<int8_t, 1 << 10> short5{};
  std::array<int8_t, 1 << 8> short4{};
  std::array<int8_t, 1 << 6> short3{};

  LineTables() {
    for (int byte = 0; byte < 256; ++byte) {
      int value = 0;
      for (int i = 0; i < 8; ++i) value += ((byte >> i) & 1) * kPow3[i];
      base3[byte] = static_cast<uint16_t>(value);
    }
    FillLineScores(edgeRow.data(), 8, LineKind::EdgeRow);
    FillLineScores(edgeColumn.data(), 8, LineKind::EdgeColumn);
    FillLineScores(inner8.data(), 8, LineKind::Inner);
    FillLineScores(besideMain.data(), 7, LineKind::BesideMain);
    FillByBits(short6.data(), 6, DiagonalRule(2));
    FillByBits(short5.data(), 5, DiagonalRule(2));
    FillByBits(short4.data(), 4, DiagonalRule(2));
    FillByBits(short3.data(), 3, DiagonalRule(2));
  }

  // Index = own bits | other bits << length; pairs where both hold a square never occur.
  static void FillByBits(int8_t* table, int length, LineRule rule) {
    for (int own = 0; own < (1 << length); ++own) {
      for (int other = 0; other < (1 << length); ++other) {
        if (own & other) continue;
        uint8_t cells[8];
        bool full = true;
        for (int i = 0; i < length; ++i) {
          cells[i] = (own >> i & 1) ? kWhite : ((other >> i & 1) ? kBlack : kEmpty);
          full = full && cells[i] != kEmpty;
        }
        table[own | other << length] = static_cast<int8_t>(ScoreLineCells(cells, length, kWhite, full, rule));
      }
    }
  }
};

const LineTables& Tables() {
  static const LineTables tables;
  return tables;
}

inline int Index(const LineTables& t, unsigned own, unsigned other) { return t.base3[own] + 2 * t.base3[other]; }

inline unsigned Row(uint64_t x, int row) { return static_cast<unsigned>(x >> (8 * row)) & 0xFF; }

// Mirrors the board in its main diagonal, so that each column becomes a row.
inline uint64_t Transpose(uint64_t x) {
  uint64_t t = 0x0F0F0F0F00000000ull & (x ^ (x << 28));
  x ^= t ^ (t >> 28);
  t = 0x3333000033330000ull & (x ^ (x << 14));
  x ^= t ^ (t >> 14);
  t = 0x5500550055005500ull & (x ^ (x << 7));
  x ^= t ^ (t >> 7);
  return x;
}

// A diagonal's squares all lie on different columns, so folding the rows onto each other leaves the
// line in one byte, by column; shifting by its first column makes it start at bit 0. A line read
// backwards scores the same, so the direction of reading does not matter.
inline unsigned Fold(uint64_t x, uint64_t mask, int firstColumn) {
  return static_cast<unsigned>(((x & mask) * kFileA) >> 56) >> firstColumn;
}

struct Diagonal {
  uint64_t mask;
  int firstColumn;
  int length;
};

constexpr uint64_t DiagonalMask(int rowStart, int columnStart, int columnStep) {
  uint64_t mask = 0;
  for (int row = rowStart, column = columnStart; row < 8 && column >= 0 && column < 8; ++row, column += columnStep)
    mask |= 1ull << (row * 8 + column);
  return mask;
}

// Lines of constant row + column (0-based, s = 2..12), running down and to the left.
constexpr Diagonal SumDiagonal(int s) {
  const int rowStart = s > 7 ? s - 7 : 0;
  const int columnStart = s - rowStart;
  const int length = s <= 7 ? s + 1 : 15 - s;
  return {DiagonalMask(rowStart, columnStart, -1), columnStart - length + 1, length};
}

// Lines of constant column - row (d = -5..5), running down and to the right.
constexpr Diagonal DifferenceDiagonal(int d) {
  const int rowStart = d < 0 ? -d : 0;
  const int columnStart = rowStart + d;
  return {DiagonalMask(rowStart, columnStart, 1), columnStart, 8 - (d < 0 ? -d : d)};
}

template <int Length>
inline int ShortLine(const LineTables& t, uint64_t own, uint64_t other, const Diagonal& line) {
  const unsigned index = Fold(own, line.mask, line.firstColumn) | Fold(other, line.mask, line.firstColumn) << Length;
  if constexpr (Length == 3)
    return t.short3[index];
  else if constexpr (Length == 4)
    return t.short4[index];
  else if constexpr (Length == 5)
    return t.short5[index];
  else
    return t.short6[index];
}

// Both families share their line shapes: per family, the lines of 3..6 on either side, the two lines
// of seven and the main diagonal.
template <Diagonal (*Line)(int), int Main>
inline int DiagonalFamily(const LineTables& t, uint64_t own, uint64_t other) {
  static constexpr Diagonal l3a = Line(Main - 5), l3b = Line(Main + 5);
  static constexpr Diagonal l4a = Line(Main - 4), l4b = Line(Main + 4);
  static constexpr Diagonal l5a = Line(Main - 3), l5b = Line(Main + 3);
  static constexpr Diagonal l6a = Line(Main - 2), l6b = Line(Main + 2);
  static constexpr Diagonal l7a = Line(Main - 1), l7b = Line(Main + 1);
  static constexpr Diagonal l8 = Line(Main);
  int score = ShortLine<3>(t, own, other, l3a) + ShortLine<3>(t, own, other, l3b) + ShortLine<4>(t, own, other, l4a) +
              ShortLine<4>(t, own, other, l4b) + ShortLine<5>(t, own, other, l5a) + ShortLine<5>(t, own, other, l5b) +
              ShortLine<6>(t, own, other, l6a) + ShortLine<6>(t, own, other, l6b);
  score += t.besideMain[Index(t, Fold(own, l7a.mask, l7a.firstColumn), Fold(other, l7a.mask, l7a.firstColumn))];
  score += t.besideMain[Index(t, Fold(own, l7b.mask, l7b.firstColumn), Fold(other, l7b.mask, l7b.firstColumn))];
  score += t.edgeColumn[Index(t, Fold(own, l8.mask, l8.firstColumn), Fold(other, l8.mask, l8.firstColumn))];
  return score;
}

LineRule RuleOf(LineKind kind) {
  switch (kind) {
    case LineKind::EdgeRow: return RowRule(1);
    case LineKind::EdgeColumn: return ColumnRule(1);
    case LineKind::Inner: return RowRule(2);
    case LineKind::BesideMain: return DiagonalRule(1);
    case LineKind::Short: break;
  }
  return DiagonalRule(2);
}

}  // namespace

void FillLineScores(int8_t* table, int length, LineKind kind) {
  const LineRule rule = RuleOf(kind);
  for (int index = 0; index < kPow3[length]; ++index) {
    uint8_t cells[8];
    bool full = true;
    for (int i = 0, rest = index; i < length; ++i, rest /= 3) {
      const int digit = rest % 3;
      cells[i] = digit == 1 ? kWhite : (digit == 2 ? kBlack : kEmpty);
      full = full && digit != 0;
    }
    table[index] = static_cast<int8_t>(ScoreLineCells(cells, length, kWhite, full, rule));
  }
}

int EvaluateBits(uint64_t own, uint64_t other) {
  const LineTables& t = Tables();
  int score = t.edgeRow[Index(t, Row(own, 0), Row(other, 0))] + t.edgeRow[Index(t, Row(own, 7), Row(other, 7))];
  const uint64_t ownColumns = Transpose(own);
  const uint64_t otherColumns = Transpose(other);
  score += t.edgeColumn[Index(t, Row(ownColumns, 0), Row(otherColumns, 0))] +
           t.edgeColumn[Index(t, Row(ownColumns, 7), Row(otherColumns, 7))];
  for (int i = 1; i < 7; ++i) {
    score += t.inner8[Index(t, Row(own, i), Row(other, i))];
    score += t.inner8[Index(t, Row(ownColumns, i), Row(otherColumns, i))];
  }
  score += DiagonalFamily<SumDiagonal, 7>(t, own, other);
  score += DiagonalFamily<DifferenceDiagonal, 0>(t, own, other);

  score += CornerTerms(own, other);
  return static_cast<int16_t>(score);
}

}  // namespace flipora::bits
