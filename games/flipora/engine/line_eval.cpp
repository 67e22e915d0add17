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
void FillLineScores(int8_t* table, int length, LineRule rule) {
  for (int index = 0; index < Power3(length); ++index) {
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

// A corner and its neighbours by digit (corner first): 10 when the computer holds the corner, else 2
// less for each neighbour it holds; kCornerLoss less when the opponent holds the corner.
int CornerScore(int index) {
  const int corner = index % 3;
  const int neighbours = (index / 3 % 3 == 1) + (index / 9 % 3 == 1) + (index / 27 % 3 == 1);
  return (corner == 1 ? 10 : -2 * neighbours) - (corner == 2 ? kCornerLoss : 0);
}

// A group of squares scored together by one table: a line, two short lines side by side, or a
// corner with its three neighbours. Digit i of its index stands for bits[i].
struct Feature {
  std::vector<int> bits;
  int table;
};

enum Table { kEdgeRow, kEdgeColumn, kInner, kBesideMain, kShort6, kShort5, kShort4, kShort3Pair, kCorner, kTables };

int DiagonalTable(int length) {
  switch (length) {
    case 8: return kEdgeColumn;
    case 7: return kBesideMain;
    case 6: return kShort6;
    case 5: return kShort5;
    default: return kShort4;
  }
}

// Every feature the evaluation scores: rows, columns, the diagonals of three squares or more (those of
// three in pairs, which keeps all features within five vectors) and the four corners.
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
  Feature shortPairs[2] = {{{}, kShort3Pair}, {{}, kShort3Pair}};
  for (int k = 2; k <= 12; ++k) {
    std::vector<int> sum;         // row + column = k
    std::vector<int> difference;  // column - row = k - 7
    for (int row = 0; row < 8; ++row) {
      if (k - row >= 0 && k - row < 8) sum.push_back(row * 8 + k - row);
      if (row + k - 7 >= 0 && row + k - 7 < 8) difference.push_back(row * 8 + row + k - 7);
    }
    for (std::vector<int>* line : {&sum, &difference}) {
      // Each pair takes one line of three from either end of the range, so its two lines never meet.
      if (line->size() == 3)
        shortPairs[line == &sum ? 0 : 1].bits.insert(shortPairs[line == &sum ? 0 : 1].bits.end(), line->begin(),
                                                     line->end());
      else
        features.push_back({*line, DiagonalTable(static_cast<int>(line->size()))});
    }
  }
  features.push_back(shortPairs[0]);
  features.push_back(shortPairs[1]);
  for (const int corner : {0, 7, 56, 63}) {
    const int row = corner / 8 == 0 ? 1 : -1;
    const int column = corner % 8 == 0 ? 1 : -1;
    features.push_back({{corner, corner + column, corner + 8 * row, corner + 8 * row + column}, kCorner});
  }
  return features;
}

// Scores by index: digit 1 for the computer, 2 for its opponent, 0 for empty.
std::vector<int8_t> TableScores(int table) {
  const int lengths[kTables] = {8, 8, 8, 7, 6, 5, 4, 6, 4};
  std::vector<int8_t> scores(static_cast<size_t>(Power3(lengths[table])));
  switch (table) {
    case kEdgeRow: FillLineScores(scores.data(), 8, RowRule(1)); break;
    case kEdgeColumn: FillLineScores(scores.data(), 8, ColumnRule(1)); break;
    case kInner: FillLineScores(scores.data(), 8, RowRule(2)); break;
    case kBesideMain: FillLineScores(scores.data(), 7, DiagonalRule(1)); break;
    case kShort3Pair: {
      int8_t three[27];
      FillLineScores(three, 3, DiagonalRule(2));
      for (int index = 0; index < 729; ++index)
        scores[static_cast<size_t>(index)] = static_cast<int8_t>(three[index % 27] + three[index / 27]);
      break;
    }
    case kCorner:
      for (int index = 0; index < 81; ++index)
        scores[static_cast<size_t>(index)] = static_cast<int8_t>(CornerScore(index));
      break;
    default: FillLineScores(scores.data(), lengths[table], DiagonalRule(2)); break;
  }
  return scores;
}

void SetLane(LineIndices& lines, int feature, int value) {
  lines.lanes[feature / 8][feature % 8] = static_cast<int16_t>(value);
}

LineEval Build() {
  LineEval eval{};
  const std::vector<Feature> features = ScoredFeatures();
  int offsets[kTables];
  int next = 0;
  for (int table = 0; table < kTables; ++table) {
    const std::vector<int8_t> scores = TableScores(table);
    offsets[table] = next;
    std::copy(scores.begin(), scores.end(), eval.score + next);
    next += static_cast<int>(scores.size());
  }
  if (features.size() != kLineVectors * 8 || next > static_cast<int>(sizeof(eval.score))) std::abort();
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
