#include "line_eval.h"

#include "line_rules.h"

#include <flipora/reversi_search.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace flipora::bits {
namespace {

int Power3(int n) { return n == 0 ? 1 : 3 * Power3(n - 1); }

// Scores a line of `length` squares by each base-3 index.
void FillLineScores(int* table, int length, LineRule rule) {
  for (int index = 0; index < Power3(length); ++index) {
    uint8_t cells[8];
    bool full = true;
    for (int i = 0, rest = index; i < length; ++i, rest /= 3) {
      const int digit = rest % 3;
      cells[i] = digit == 1 ? kWhite : (digit == 2 ? kBlack : kEmpty);
      full = full && digit != 0;
    }
    table[index] = ScoreLineCells(cells, length, kWhite, full, rule);
  }
}

// What a corner adds besides the lines, split over the lines through it so that each part depends
// on squares of one line only: 10 when the computer holds the corner, kCornerLoss less when its
// opponent does (both counted with the corner's row), and 2 less for each neighbour of a corner the
// computer does not hold (counted with the line through both). `near` is the line's digit next to it.
int CornerPart(int corner, int near, bool withCorner) {
  int score = corner != 1 && near == 1 ? -2 : 0;
  if (withCorner) score += corner == 1 ? 10 : (corner == 2 ? -kCornerLoss : 0);
  return score;
}

// A group of squares scored together by one table: a line with the corner terms along it, or two
// short lines side by side. Digit i of its index stands for bits[i].
struct Feature {
  std::vector<int> bits;
  int table;
};

// Edge rows carry the corners' own terms and their neighbours along the row; edge columns and the two
// long diagonals carry the neighbours along them.
enum Table { kEdgeRow, kEdgeColumn, kInner, kBesideMain, kShort6, kFiveAndThree, kFourAndFour, kTables };

// Every feature the evaluation scores: rows, columns and diagonals, the diagonals of five squares
// each with one of three and those of four in pairs, which makes 32 features in four vectors.
std::vector<Feature> ScoredFeatures() {
  std::vector<Feature> features;
  for (int i = 0; i < 8; ++i) {
    const bool edge = i == 0 || i == 7;
    Feature row{{}, edge ? kEdgeRow : kInner};
    Feature column{{}, edge ? kEdgeColumn : kInner};
    for (int j = 0; j < 8; ++j) {
      row.bits.push_back(i * 8 + j);
      column.bits.push_back(j * 8 + i);
    }
    features.push_back(row);
    features.push_back(column);
  }
  std::vector<std::vector<int>> byLength[9];
  for (int k = 2; k <= 12; ++k) {
    std::vector<int> sum;         // row + column = k
    std::vector<int> difference;  // column - row = k - 7
    for (int row = 0; row < 8; ++row) {
      if (k - row >= 0 && k - row < 8) sum.push_back(row * 8 + k - row);
      if (row + k - 7 >= 0 && row + k - 7 < 8) difference.push_back(row * 8 + row + k - 7);
    }
    byLength[sum.size()].push_back(sum);
    byLength[difference.size()].push_back(difference);
  }
  const auto joined = [](const std::vector<int>& first, const std::vector<int>& second) {
    std::vector<int> bits = first;
    bits.insert(bits.end(), second.begin(), second.end());
    return bits;
  };
  for (const std::vector<int>& line : byLength[8]) features.push_back({line, kEdgeColumn});
  for (const std::vector<int>& line : byLength[7]) features.push_back({line, kBesideMain});
  for (const std::vector<int>& line : byLength[6]) features.push_back({line, kShort6});
  for (size_t i = 0; i < byLength[5].size(); ++i)
    features.push_back({joined(byLength[5][i], byLength[3][i]), kFiveAndThree});
  for (size_t i = 0; i + 1 < byLength[4].size(); i += 2)
    features.push_back({joined(byLength[4][i], byLength[4][i + 1]), kFourAndFour});
  return features;
}

// Scores by index: digit 1 for the computer, 2 for its opponent, 0 for empty.
std::vector<int> TableScores(int table) {
  const int lengths[kTables] = {8, 8, 8, 7, 6, 8, 8};
  std::vector<int> scores(static_cast<size_t>(Power3(lengths[table])));
  switch (table) {
    case kEdgeRow:
    case kEdgeColumn:
    case kInner:
      FillLineScores(scores.data(), 8, table == kEdgeRow ? RowRule(1) : ColumnRule(table == kInner ? 2 : 1));
      break;
    case kBesideMain: FillLineScores(scores.data(), 7, DiagonalRule(1)); break;
    case kShort6: FillLineScores(scores.data(), 6, DiagonalRule(2)); break;
    case kFiveAndThree:
    case kFourAndFour: {
      const int first = table == kFiveAndThree ? 5 : 4;
      std::vector<int> a(static_cast<size_t>(Power3(first)));
      std::vector<int> b(static_cast<size_t>(Power3(8 - first)));
      FillLineScores(a.data(), first, DiagonalRule(2));
      FillLineScores(b.data(), 8 - first, DiagonalRule(2));
      for (size_t index = 0; index < scores.size(); ++index) scores[index] = a[index % a.size()] + b[index / a.size()];
      break;
    }
    default: break;
  }
  if (table == kEdgeRow || table == kEdgeColumn) {
    for (int index = 0; index < static_cast<int>(scores.size()); ++index) {
      const int digit0 = index % 3;
      const int digit1 = index / 3 % 3;
      const int digit6 = index / 729 % 3;
      const int digit7 = index / 2187 % 3;
      const bool withCorner = table == kEdgeRow;
      scores[static_cast<size_t>(index)] +=
          CornerPart(digit0, digit1, withCorner) + CornerPart(digit7, digit6, withCorner);
    }
  }
  return scores;
}

void SetLane(LineIndices& lines, int feature, int value) {
  lines.lanes[feature / 8][feature % 8] = static_cast<uint16_t>(value);
}

LineEval Build() {
  LineEval eval{};
  const std::vector<Feature> features = ScoredFeatures();
  int offsets[kTables];
  int next = 0;
  for (int table = 0; table < kTables; ++table) {
    const std::vector<int> scores = TableScores(table);
    offsets[table] = next;
    if (next + scores.size() > sizeof(eval.score)) std::abort();
    for (const int score : scores) {
      if (score < INT8_MIN || score > INT8_MAX) std::abort();
      eval.score[next++] = static_cast<int8_t>(score);
    }
  }
  if (features.size() != kLineVectors * 8) std::abort();
  for (int feature = 0; feature < static_cast<int>(features.size()); ++feature) {
    SetLane(eval.emptyBoard, feature, offsets[features[feature].table]);
    const std::vector<int>& bits = features[feature].bits;
    for (int digit = 0; digit < static_cast<int>(bits.size()); ++digit)
      SetLane(eval.weight[bits[digit]], feature, Power3(digit));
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
  return {lines};
}

}  // namespace flipora::bits
