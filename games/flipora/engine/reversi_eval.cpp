// Line-stability evaluation.
//
// Every row, column and diagonal of at least three squares is scored for one colour by its runs (maximal
// stretches of that colour). A run counts its length when it is anchored (touches an end of the line) or
// when the line is full, because such discs can no longer be flanked along that line. Anchored runs earn
// a family bonus; on edge lines and the main diagonals a run that stops one square short of an empty end
// is penalised, as it hands the opponent the corner.
#include <flipora/reversi_search.h>

#include "line_rules.h"

namespace flipora {
namespace {

int16_t ScoreLine(const Board& board, int first, int step, int length, uint8_t colour, LineRule rule) {
  uint8_t cells[8];
  bool full = true;
  for (int i = 0; i < length; ++i) {
    cells[i] = board[first + i * step];
    full = full && cells[i] != kEmpty;
  }
  return ScoreLineCells(cells, length, colour, full, rule);
}

int CornerTerm(const Board& board, uint8_t colour, int corner, int n1, int n2, int n3) {
  if (board[corner] == colour) return 10;
  return -2 * ((board[n1] == colour) + (board[n2] == colour) + (board[n3] == colour));
}

}  // namespace

int16_t ScoreLineCells(const uint8_t* cells, int length, uint8_t colour, bool full, LineRule rule) {
  int score = 0;
  for (int a = 0; a < length;) {
    if (cells[a] != colour) {
      ++a;
      continue;
    }
    int b = a;
    while (b + 1 < length && cells[b + 1] == colour) ++b;
    // Positions along the line are 1-based: the run covers a + 1 .. b + 1.
    const bool anchored = a == 0 || b == length - 1;
    if (full || anchored) score += b - a + 1;
    if (anchored)
      score += rule.anchorBonus;
    else if (!full && (a == 1 || b == length - 2))
      score -= rule.cornerPenalty;
    a = b + 1;
  }
  return static_cast<int16_t>(score);
}

int16_t EvalRows(const Board& board, uint8_t colour) {
  int score = 0;
  for (int row = 1; row <= 8; ++row) score += ScoreLine(board, SquareAt(row, 1), 1, 8, colour, RowRule(row));
  return static_cast<int16_t>(score);
}

int16_t EvalColumns(const Board& board, uint8_t colour) {
  int score = 0;
  for (int column = 1; column <= 8; ++column)
    score += ScoreLine(board, SquareAt(1, column), 10, 8, colour, ColumnRule(column));
  return static_cast<int16_t>(score);
}

int16_t EvalDiagonals(const Board& board, uint8_t colour) {
  int score = 0;
  for (int sum = 4; sum <= 14; ++sum) {
    const int row = sum > 9 ? sum - 8 : 1;
    const int length = sum <= 9 ? sum - 1 : 17 - sum;
    score += ScoreLine(board, SquareAt(row, sum - row), 9, length, colour, DiagonalRule(sum - 9));
  }
  score += CornerTerm(board, colour, 11, 12, 21, 22);
  score += CornerTerm(board, colour, 88, 78, 87, 77);
  return static_cast<int16_t>(score);
}

int16_t EvalAntiDiagonals(const Board& board, uint8_t colour) {
  int score = 0;
  for (int diff = -5; diff <= 5; ++diff) {
    const int row = diff < 0 ? 1 - diff : 1;
    const int length = 8 - (diff < 0 ? -diff : diff);
    score += ScoreLine(board, SquareAt(row, row + diff), 11, length, colour, DiagonalRule(diff));
  }
  score += CornerTerm(board, colour, 18, 17, 28, 27);
  score += CornerTerm(board, colour, 81, 71, 82, 72);
  return static_cast<int16_t>(score);
}

int16_t EvaluateBoard(const Board& board, uint8_t colour) {
  const uint8_t opponent = Opponent(colour);
  int score = EvalRows(board, colour) + EvalColumns(board, colour) + EvalAntiDiagonals(board, colour) +
              EvalDiagonals(board, colour);
  for (const int corner : {11, 18, 81, 88}) {
    if (board[corner] == opponent) score -= kCornerLoss;
  }
  return static_cast<int16_t>(score);
}

}  // namespace flipora
