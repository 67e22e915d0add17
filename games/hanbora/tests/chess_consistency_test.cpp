// Cross-checks over many positions from self-play: the move generator against the piece rules, and the
// search's leaf evaluation (which rescans only what a move changed) against a full evaluation.
#include "chess_test_util.h"

#include <hanbora/chess_engine.h>
#include <hanbora/chess_game.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Positions along two self-play games at the easy level, and their mirrored side to move.
std::vector<TestPosition> SelfPlayPositions() {
  std::vector<TestPosition> positions;
  for (int level : {1, 2}) {
    CChessGame game;
    CChessEngine engine;
    engine.SetLevel(level);
    engine.SetSearchDepth(3);  // a quicker game, same kind of positions
    for (int n = 0; n < 60 && !game.IsGameOver(); ++n) {
      TestPosition p;
      p.pieces = game.GetPieces();
      p.board = game.GetBoard();
      p.side = game.GetSideToMove();
      positions.push_back(p);
      int piece = CHESS_NO_PIECE;
      CHESS_SQUARE to;
      if (!engine.FindBestMove(game.GetBoard(), game.GetPieces(), game.GetSideToMove(), piece, to)) break;
      game.MakeMove(piece, to.x, to.y);
    }
  }
  return positions;
}

void MakeOnCopy(TestPosition& p, int piece, CHESS_SQUARE to) {
  const int captured = p.board[to.x][to.y];
  if (captured != CHESS_NO_PIECE) p.pieces[captured].x = 0;
  p.pieces[piece] = to;
  RebuildChessBoard(p.pieces, p.board);
  p.side = 1 - p.side;
}

TEST(ChessConsistency, GeneratedMovesAreExactlyTheLegalMoves) {
  CChessEngine engine;
  for (const TestPosition& p : SelfPlayPositions()) {
    for (int side : {CHESS_SIDE_RED, CHESS_SIDE_BLACK}) {
      CHESS_MOVE_LIST moves;
      if (engine.GenerateMoves(p.board, p.pieces, side, moves) == 0) continue;  // cut short at the king capture
      std::vector<std::pair<int, int>> generated;
      for (int i = 0; i < moves.count; ++i) generated.push_back({moves.piece[i], moves.to[i].x * 16 + moves.to[i].y});
      std::sort(generated.begin(), generated.end());
      ASSERT_EQ(std::adjacent_find(generated.begin(), generated.end()), generated.end());

      std::vector<std::pair<int, int>> legal;
      for (int id = ChessFirstPiece(side); id <= ChessLastPiece(side); ++id) {
        if (p.pieces[id].x == 0) continue;
        for (int x = 1; x <= 9; ++x) {
          for (int y = 1; y <= 10; ++y) {
            if (IsLegalChessMove(p.board, id, p.pieces[id], {x, y})) legal.push_back({id, x * 16 + y});
          }
        }
      }
      ASSERT_EQ(generated, legal);
    }
  }
}

TEST(ChessConsistency, LeafEvaluationMatchesAFullEvaluation) {
  CChessEngine engine;
  int compared = 0;
  for (const TestPosition& start : SelfPlayPositions()) {
    CHESS_MOVE_LIST moves;
    if (engine.GenerateMoves(start.board, start.pieces, start.side, moves) == 0) continue;
    for (int i = 0; i < moves.count; ++i) {
      TestPosition afterMove = start;
      MakeOnCopy(afterMove, moves.piece[i], moves.to[i]);
      // The reply that leaves the mover worst off, by full evaluations.
      CHESS_MOVE_LIST replies;
      int expected;
      if (engine.GenerateMoves(afterMove.board, afterMove.pieces, afterMove.side, replies) == 0) {
        expected = -CHESS_SCORE_CAN_TAKE_KING;
      } else if (replies.count == 0) {
        expected = 10000;
      } else {
        int best = CHESS_SCORE_MIN;
        for (int r = 0; r < replies.count; ++r) {
          TestPosition afterReply = afterMove;
          MakeOnCopy(afterReply, replies.piece[r], replies.to[r]);
          best = std::max(best, -engine.Evaluate(afterReply.board, afterReply.pieces, afterReply.side));
          ++compared;
        }
        expected = -best;
      }
      TestPosition searched = start;
      // Depth 2: every reply is evaluated as a leaf of the position after the move.
      EXPECT_EQ(
          engine.Search(searched.board, searched.pieces, start.side, moves.piece[i], moves.to[i], CHESS_SCORE_MIN, 2),
          expected);
    }
  }
  EXPECT_GT(compared, 10000);
}

}  // namespace
