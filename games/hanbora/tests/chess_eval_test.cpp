#include "chess_test_util.h"

#include <hanbora/chess_engine.h>

#include <gtest/gtest.h>

namespace {

int EvaluateText(const char* text, int side) {
  const TestPosition p = MakePosition(text);
  CChessEngine engine;
  return engine.Evaluate(p.board, p.pieces, side);
}

TEST(ChessEvaluate, StartingPositionIsEvenForEitherSide) {
  EXPECT_EQ(EvaluateText(kStartText, CHESS_SIDE_RED), 0);
  EXPECT_EQ(EvaluateText(kStartText, CHESS_SIDE_BLACK), 0);
}

TEST(ChessEvaluate, CoveringTheEnemyKingScores9700WhateverElseStands) {
  // Black chariot on (4,5) looks down the file at the red king; black also hangs pieces.
  EXPECT_EQ(EvaluateText("5k3/9/9/1h7/3r5/9/9/9/4A4/3K5 r", CHESS_SIDE_BLACK), CHESS_SCORE_COVERS_KING);
  EXPECT_EQ(EvaluateText("4k4/9/9/9/9/9/9/9/9/4K4 r", CHESS_SIDE_RED), CHESS_SCORE_COVERS_KING);
}

TEST(ChessEvaluate, PawnBonusFollowsItsClass) {
  // Kings 300 each and nothing touching: the score is the pawn, 150 plus its class bonus.
  EXPECT_EQ(EvaluateText("9/5k3/4P4/9/9/9/9/9/9/3K5 r", CHESS_SIDE_RED), 150 + 300);  // class 4
  EXPECT_EQ(EvaluateText("9/5k3/9/9/9/9/4P4/9/9/3K5 r", CHESS_SIDE_RED), 150 + 150);  // class 2
  EXPECT_EQ(EvaluateText("4P4/5k3/9/9/9/9/9/9/9/3K5 r", CHESS_SIDE_RED), 150);        // rank 1
  EXPECT_EQ(EvaluateText("4P4/5k3/9/9/9/9/9/9/9/3K5 r", CHESS_SIDE_BLACK), -150);
}

TEST(ChessEvaluate, SharesOfDefendersAndAttackers) {
  // Red king (5,10) and advisor (4,10) both defend the advisor on (5,9); only the king, the lower id,
  // earns 25 % of it (100), and also 100 for the advisor on (4,10) that it defends first. Black pawns
  // on (4,9) (value 450) and (6,9) both attack the advisor on (5,9) and each earns 23 % of it (92);
  // the first also attacks (4,10). Red: 500 + 400 + 400; black: 300 + 450 + 184 + 450 + 92.
  const char* const text = "5k3/9/9/9/9/9/9/9/3pAp3/3AK4 r";
  EXPECT_EQ(EvaluateText(text, CHESS_SIDE_RED), 1300 - 1476);
  EXPECT_EQ(EvaluateText(text, CHESS_SIDE_BLACK), 1476 - 1300);
}

TEST(ChessEvaluate, CheckByADefendedPiece) {
  // Black chariot (4,5), 17 squares: 1087 + 69 for attacking the king; the horse (2,4), 6 squares:
  // 712 + 271 for defending the chariot; black king 300. Red king 300.
  // With the advisor (5,9) defending the red king (400 + 75), nothing red hangs: the plain total.
  EXPECT_EQ(EvaluateText("5k3/9/9/1h7/3r5/9/9/9/4A4/3K5 r", CHESS_SIDE_RED), 775 - 2439);
  // Without it the king itself is attacked and undefended: it counts as the piece red loses.
  EXPECT_EQ(EvaluateText("5k3/9/9/1h7/3r5/9/9/9/9/3K5 r", CHESS_SIDE_RED), 300 - 2439 - 300);
}

TEST(ChessEvaluate, TheSideToMoveWinsTheMostValuableHangingPiece) {
  // Red chariot (1,10) attacks the undefended black horse on (1,3); the horse attacks nothing.
  // Red to move counts the horse's value once more; black to move pays it.
  const char* const text = "5k3/9/h8/9/9/9/9/9/9/R2K5 r";
  const int red = EvaluateText(text, CHESS_SIDE_RED);
  const int black = EvaluateText(text, CHESS_SIDE_BLACK);
  // Horse (1,3): 4 squares, 648. Chariot: 10 squares, 1010, + 75 for its king, + 149 for the horse.
  // Red 1534, black 948.
  EXPECT_EQ(red, 1534 - 948 + 648);
  EXPECT_EQ(black, 948 - 1534);
}

}  // namespace
