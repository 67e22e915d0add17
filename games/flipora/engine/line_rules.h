// What a line earns besides its run lengths, by the kind of line.
#pragma once

#include <cstdint>

namespace flipora {

struct LineRule {
  int anchorBonus;    // added for each run that touches an end of the line
  int cornerPenalty;  // taken for each loose run that stops next to an end of a line that is not full
};

// Rows 1 and 8 are edges: weight 10 and a penalty of 10; inner rows weigh 2.
constexpr LineRule RowRule(int row) { return (row == 1 || row == 8) ? LineRule{10, 10} : LineRule{2, 0}; }

// Columns 1 and 8 are edges: weight 10 and a penalty of 20; inner columns weigh 2.
constexpr LineRule ColumnRule(int column) { return (column == 1 || column == 8) ? LineRule{10, 20} : LineRule{2, 0}; }

// Diagonal lines by their offset from the main diagonal of their family: the main diagonal weighs 10
// with a penalty of 20, the two lines beside it lose 2 per anchored run, the others weigh 2.
constexpr LineRule DiagonalRule(int offset) {
  if (offset == 0) return LineRule{10, 20};
  if (offset == 1 || offset == -1) return LineRule{-2, 0};
  return LineRule{2, 0};
}

// Scores one line of `length` cells (kEmpty, kBlack, kWhite) for `colour`.
int16_t ScoreLineCells(const uint8_t* cells, int length, uint8_t colour, bool full, LineRule rule);

}  // namespace flipora
