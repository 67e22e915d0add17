#include "line_eval.h"

#include <vector>

namespace flipora::bits {
namespace {

struct Line {
  std::vector<int> bits;  // in reading order: digit i stands for bits[i]
  LineKind kind;
};

LineKind DiagonalKind(int length) {
  if (length == 8) return LineKind::EdgeColumn;
  return length == 7 ? LineKind::BesideMain : LineKind::Short;
}

// Every line the evaluation scores: rows, columns, and the diagonals of three squares or more.
std::vector<Line> ScoredLines() {
  std::vector<Line> lines;
  for (int i = 0; i < 8; ++i) {
    const bool edge = i == 0 || i == 7;
    Line row{{}, edge ? LineKind::EdgeRow : LineKind::Inner};
    Line column{{}, edge ? LineKind::EdgeColumn : LineKind::Inner};
    for (int j = 0; j < 8; ++j) {
      row.bits.push_back(i * 8 + j);
      column.bits.push_back(j * 8 + i);
    }
    lines.push_back(row);
    lines.push_back(column);
  }
  for (int k = 2; k <= 12; ++k) {
    Line sum{{}, LineKind::Short};         // row + column = k
    Line difference{{}, LineKind::Short};  // column - row = k - 7
    for (int row = 0; row < 8; ++row) {
      if (k - row >= 0 && k - row < 8) sum.bits.push_back(row * 8 + k - row);
      if (row + k - 7 >= 0 && row + k - 7 < 8) difference.bits.push_back(row * 8 + row + k - 7);
    }
    sum.kind = DiagonalKind(static_cast<int>(sum.bits.size()));
    difference.kind = DiagonalKind(static_cast<int>(difference.bits.size()));
    lines.push_back(sum);
    lines.push_back(difference);
  }
  return lines;
}

int Power3(int n) { return n == 0 ? 1 : 3 * Power3(n - 1); }

void SetLane(LineIndices& lines, int line, int value) { lines.lanes[line / 8][line % 8] = static_cast<int16_t>(value); }

LineEval Build() {
  LineEval eval{};
  const std::vector<Line> lines = ScoredLines();
  static_assert(sizeof(eval.score) >= 3 * 6561 + 2187 + 729 + 243 + 81 + 27 + 1);
  static_assert(kLineVectors * 8 >= 38);
  // Lines of one kind and length share a block; the spare lanes index the zero entry at the very start.
  struct Block {
    LineKind kind;
    int length;
    int offset;
  };
  std::vector<Block> blocks;
  int next = 1;
  for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
    const LineKind kind = lines[line].kind;
    const int length = static_cast<int>(lines[line].bits.size());
    int offset = -1;
    for (const Block& b : blocks)
      if (b.kind == kind && b.length == length) offset = b.offset;
    if (offset < 0) {
      offset = next;
      FillLineScores(eval.score + offset, length, kind);
      blocks.push_back({kind, length, offset});
      next += Power3(length);
    }
    SetLane(eval.emptyBoard, line, offset);
    for (int digit = 0; digit < length; ++digit) SetLane(eval.weight[lines[line].bits[digit]], line, Power3(digit));
  }
  return eval;
}

}  // namespace

const LineEval& LineEvalTables() {
  static const LineEval eval = Build();
  return eval;
}

LinePosition PositionOf(const LineEval& eval, uint64_t computer, uint64_t opponent) {
  LineIndices lines = eval.emptyBoard;
  for (uint64_t x = computer; x != 0; x &= x - 1) AddWeight(lines, eval.weight[__builtin_ctzll(x)]);
  for (uint64_t x = opponent; x != 0; x &= x - 1) {
    AddWeight(lines, eval.weight[__builtin_ctzll(x)]);
    AddWeight(lines, eval.weight[__builtin_ctzll(x)]);
  }
  return {lines, LineScore(eval, lines)};
}

}  // namespace flipora::bits
