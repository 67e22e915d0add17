#include "test_boards.h"

#include <flipora/reversi_search.h>

namespace flipora {
namespace {

using testing::EmptyBoard;

Board WithDiscs(std::initializer_list<int> squares, uint8_t colour, Board board = EmptyBoard()) {
  for (const int square : squares) board[square] = colour;
  return board;
}

TEST(ReversiEval, FullEdgeRowEarnsLengthPlusWeight) {
  const Board board = WithDiscs({81, 82, 83, 84, 85, 86, 87, 88}, kWhite);
  EXPECT_EQ(EvalRows(board, kWhite), 8 + 10);
  // A full inner row earns its length and the small weight.
  EXPECT_EQ(EvalRows(WithDiscs({41, 42, 43, 44, 45, 46, 47, 48}, kWhite), kWhite), 8 + 2);
  EXPECT_EQ(EvalRows(board, kBlack), 0);
}

TEST(ReversiEval, LooseRunNextToAnEmptyCornerIsPenalised) {
  EXPECT_EQ(EvalRows(WithDiscs({12, 13, 14}, kWhite), kWhite), -10);
  EXPECT_EQ(EvalColumns(WithDiscs({21, 31, 41}, kWhite), kWhite), -20);
  // The same run one square further in is not next to the corner; on an inner line nothing counts.
  EXPECT_EQ(EvalRows(WithDiscs({13, 14, 15}, kWhite), kWhite), 0);
  EXPECT_EQ(EvalRows(WithDiscs({22, 23, 24}, kWhite), kWhite), 0);
  // Ending at position 7 is as bad as starting at 2.
  EXPECT_EQ(EvalRows(WithDiscs({85, 86, 87}, kWhite), kWhite), -10);
}

TEST(ReversiEval, FullLineCountsEveryRunButPenalisesNone) {
  // Row 1: O X O O O O O X  -> runs 1..1 (anchored), 3..7 (loose, line full).
  Board board = WithDiscs({11, 13, 14, 15, 16, 17}, kWhite);
  board = WithDiscs({12, 18}, kBlack, board);
  EXPECT_EQ(EvalRows(board, kWhite), (1 + 10) + 5);
  EXPECT_EQ(EvalRows(board, kBlack), 1 + (1 + 10));
}

TEST(ReversiEval, AnchoredRunBesideTheMainDiagonalLosesTwo) {
  // 12 lies on column - row = 1 (beside the main diagonal 11..88) and on row + column = 3 (too short).
  EXPECT_EQ(EvalAntiDiagonals(WithDiscs({12}, kWhite), kWhite), 1 - 2);
  // 23 lies on the same line, loose: nothing.
  EXPECT_EQ(EvalAntiDiagonals(WithDiscs({23}, kWhite), kWhite), 0);
  // Row + column = 8 runs 17, 26, ..., 71; its end 17 anchors a run.
  EXPECT_EQ(EvalDiagonals(WithDiscs({17, 26}, kWhite), kWhite), 2 - 2);
}

TEST(ReversiEval, MainDiagonalsWeighTenAndPunishTheCornerSquare) {
  // 22 on the main diagonal 11..88 next to the empty corner: -20, and the corner term of (1, 1) -2.
  EXPECT_EQ(EvalAntiDiagonals(WithDiscs({22}, kWhite), kWhite), -20);
  EXPECT_EQ(EvalDiagonals(WithDiscs({22}, kWhite), kWhite), -2);
  // 27 on the main diagonal 18..81 is counted by the diagonals of constant row + column.
  EXPECT_EQ(EvalDiagonals(WithDiscs({27}, kWhite), kWhite), -20);
  EXPECT_EQ(EvalAntiDiagonals(WithDiscs({27}, kWhite), kWhite), -2);
  // Corner 18 anchors the main diagonal run 18, 27: 2 + 10, plus the corner itself.
  EXPECT_EQ(EvalDiagonals(WithDiscs({18, 27}, kWhite), kWhite), 2 + 10);
  EXPECT_EQ(EvalAntiDiagonals(WithDiscs({18, 27}, kWhite), kWhite), 10);
}

TEST(ReversiEval, ShortDiagonalsWeighTwoAndTheShortestAreNotScored) {
  // Row + column = 4: 13, 22, 31; a run anchored at 13.
  Board board = WithDiscs({13}, kWhite);
  EXPECT_EQ(EvalDiagonals(board, kWhite), 1 + 2);
  // Row + column = 3 (12, 21) is too short: only the corner term of (1, 1) sees them.
  board = WithDiscs({12, 21}, kWhite);
  EXPECT_EQ(EvalDiagonals(board, kWhite), -4);
}

TEST(ReversiEval, CornerTermsAndCornerLoss) {
  // Each corner: held +10, else -2 per neighbour held; EvalDiagonals takes (1,1) and (8,8).
  EXPECT_EQ(EvalDiagonals(WithDiscs({12, 21}, kWhite), kWhite), -4);
  EXPECT_EQ(EvalDiagonals(WithDiscs({78, 87}, kWhite), kWhite), -4);
  EXPECT_EQ(EvalAntiDiagonals(WithDiscs({71, 82}, kWhite), kWhite), -4);
  EXPECT_EQ(EvalAntiDiagonals(WithDiscs({17, 28}, kWhite), kWhite), -4);

  const Board opponentCorner = WithDiscs({11}, kBlack);
  EXPECT_EQ(EvaluateBoard(opponentCorner, kWhite), -44);
  const Board twoCorners = WithDiscs({11, 88}, kBlack);
  EXPECT_EQ(EvaluateBoard(twoCorners, kWhite), -88);
}

TEST(ReversiEval, EvaluateBoardIsTheSumOfTheFamilies) {
  const Board board = testing::BoardFromText(
      "-OOOO--X"
      "XXOOX-X-"
      "XXOOOX--"
      "XXOOOOX-"
      "XXXOOXOX"
      "XXXOXOXO"
      "XOXXXXX-"
      "X--OX-XX");
  for (const uint8_t colour : {kBlack, kWhite}) {
    int corners = 0;
    for (const int corner : {11, 18, 81, 88}) corners += board[corner] == Opponent(colour) ? 44 : 0;
    EXPECT_EQ(EvaluateBoard(board, colour), EvalRows(board, colour) + EvalColumns(board, colour) +
                                                EvalDiagonals(board, colour) + EvalAntiDiagonals(board, colour) -
                                                corners);
  }
  EXPECT_EQ(EvaluateBoard(EmptyBoard(), kWhite), 0);
}

}  // namespace
}  // namespace flipora
