/*
 * Checks move generation and piece coverage on small positions whose results can be counted by
 * hand. MakePosition supplies the board and piece list that both engine calls read. GenerateMoves
 * fills a list in a fixed order and returns 0 when it stops at a king capture, while
 * ComputeAttacks fills a table for both sides at once. The two differ on a side's own pieces:
 * coverage records them as defended, but the move list must leave them out.
 */
#include "chess_test_util.h"

#include <hanbora/chess_engine.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Counts moves, not pieces, by looking up the kind of each moving piece's id.
int CountMovesOfKind(const CHESS_MOVE_LIST& moves, int kind) {
  int count = 0;
  for (int i = 0; i < moves.count; ++i) count += kChessPieceKind[moves.piece[i]] == kind ? 1 : 0;
  return count;
}

TEST(ChessGenerateMoves, StartingPositionHas44MovesForEitherSide) {
  const TestPosition p = MakePosition(kStartText);
  CChessEngine engine;
  for (int side : {CHESS_SIDE_RED, CHESS_SIDE_BLACK}) {
    CHESS_MOVE_LIST moves;
    EXPECT_EQ(engine.GenerateMoves(p.board, p.pieces, side, moves), 1);
    EXPECT_EQ(moves.count, 44);
    EXPECT_EQ(CountMovesOfKind(moves, CHESS_KIND_PAWN), 5);
    // Each cannon has 12: from (2,8) five squares to the right, one to the left, one down, four
    // up, and the capture on (2,1) over the cannon on (2,3).
    EXPECT_EQ(CountMovesOfKind(moves, CHESS_KIND_CANNON), 24);
    EXPECT_EQ(CountMovesOfKind(moves, CHESS_KIND_HORSE), 4);
    EXPECT_EQ(CountMovesOfKind(moves, CHESS_KIND_CHARIOT), 4);
    EXPECT_EQ(CountMovesOfKind(moves, CHESS_KIND_ELEPHANT), 4);
    EXPECT_EQ(CountMovesOfKind(moves, CHESS_KIND_ADVISOR), 2);
    EXPECT_EQ(CountMovesOfKind(moves, CHESS_KIND_KING), 1);
  }
}

TEST(ChessGenerateMoves, FollowsPieceIdsAndPatternOrder) {
  const TestPosition p = MakePosition(kStartText);
  CChessEngine engine;
  CHESS_MOVE_LIST moves;
  engine.GenerateMoves(p.board, p.pieces, CHESS_SIDE_RED, moves);
  // king, then advisors, elephants, horses, chariots, cannons, pawns
  EXPECT_EQ(moves.piece[0], 0);
  EXPECT_EQ(moves.to[0], (CHESS_SQUARE{5, 9}));
  EXPECT_EQ(moves.to[1], (CHESS_SQUARE{5, 9}));  // advisor 1 (4,10): only (5,9)
  // The king and the two advisors have one move each and use up indices 0 to 2, so elephant 3
  // begins at index 3.
  EXPECT_EQ(moves.piece[3], 3);
  EXPECT_EQ(moves.to[3], (CHESS_SQUARE{5, 8}));  // elephant (3,10): (5,8) before (1,8)
  EXPECT_EQ(moves.to[4], (CHESS_SQUARE{1, 8}));
  // Cannon 9 at (2,8) starts with its x + 1 ray.
  int first = 0;
  while (moves.piece[first] != 9) ++first;
  EXPECT_EQ(moves.to[first], (CHESS_SQUARE{3, 8}));
  // Pawn 15 on (9,7) can only step forward, so its single move closes the list.
  EXPECT_EQ(moves.piece[moves.count - 1], 15);
  EXPECT_EQ(moves.to[moves.count - 1], (CHESS_SQUARE{9, 6}));
}

TEST(ChessGenerateMoves, FacingKingsGiveOnlyTheKingCapture) {
  const TestPosition p = MakePosition("3ak4/9/9/9/9/9/9/9/9/4K4 r");
  CChessEngine engine;
  for (int side : {CHESS_SIDE_RED, CHESS_SIDE_BLACK}) {
    CHESS_MOVE_LIST moves;
    EXPECT_EQ(engine.GenerateMoves(p.board, p.pieces, side, moves), 0);
    // An ASSERT, because the lines below read entry 0. A count of 1 also shows that the king's
    // capture along the file comes before its ordinary steps.
    ASSERT_EQ(moves.count, 1);
    EXPECT_EQ(moves.piece[0], ChessKingOf(side));
    EXPECT_EQ(moves.to[0], p.pieces[ChessKingOf(1 - side)]);
  }
}

TEST(ChessGenerateMoves, StopsAtTheFirstKingCapture) {
  // The red chariot 7 takes the black king; the pawns after it are not generated.
  const TestPosition p = MakePosition("3k5/9/9/9/9/9/P8/9/9/3RK4 r");
  CChessEngine engine;
  CHESS_MOVE_LIST moves;
  EXPECT_EQ(engine.GenerateMoves(p.board, p.pieces, CHESS_SIDE_RED, moves), 0);
  // Moves generated before the capture stay in the list, so the capture is looked for at the end.
  EXPECT_EQ(moves.piece[moves.count - 1], 7);
  EXPECT_EQ(moves.to[moves.count - 1], (CHESS_SQUARE{4, 1}));
  // Pawn 11 on (1,7) could step to (1,6), so its absence comes from the early stop and not from a
  // lack of moves.
  for (int i = 0; i < moves.count; ++i) EXPECT_NE(moves.piece[i], 11);
}

TEST(ChessComputeAttacks, ChariotDefendsWhatItCannotMoveOnto) {
  const TestPosition p = MakePosition("3k5/9/9/9/9/9/P8/9/9/R3K4 r");
  CChessEngine engine;
  CHESS_MOVE_LIST moves;
  engine.GenerateMoves(p.board, p.pieces, CHESS_SIDE_RED, moves);
  for (int i = 0; i < moves.count; ++i) EXPECT_NE(moves.to[i], (CHESS_SQUARE{1, 7}));
  CHESS_COVERAGE coverage;
  // A local struct starts with indeterminate contents, so it is cleared before the call and a 0
  // read later can be trusted to mean no coverage.
  std::memset(&coverage, 0, sizeof coverage);
  engine.ComputeAttacks(p.board, p.pieces, coverage);
  // The first index is the covering piece, the second the covered one. Both are red here, so the
  // entry means defence.
  EXPECT_EQ(coverage.relation[7][11], 1);
  // (2,10),(3,10),(4,10) then the own king, and (1,9),(1,8) then the own pawn
  EXPECT_EQ(coverage.mobility[7], 7);
  // Defended pieces count towards mobility as well: three empty squares plus the king and two plus
  // the pawn make 7, though the chariot has only 5 moves.
  EXPECT_EQ(coverage.relation[7][0], 1);
}

TEST(ChessComputeAttacks, CannonBehindAnEnemyScreenCoversOnlyTheSquaresBeforeIt) {
  // Red cannon (1,10), black pawn (1,6) as screen, empty file beyond it; black king on file 4.
  const TestPosition p = MakePosition("3k5/9/9/9/9/p8/9/9/9/C3K4 r");
  CChessEngine engine;
  CHESS_COVERAGE coverage;
  std::memset(&coverage, 0, sizeof coverage);
  engine.ComputeAttacks(p.board, p.pieces, coverage);
  const int cannon = 9;
  // Black ids repeat the red order 16 higher, so the first black pawn is 11 + 16 = 27.
  const int pawn = 27;
  // up the file (1,9),(1,8),(1,7) and along the rank (2,10),(3,10),(4,10); the pawn and the own king
  // are screens with nothing beyond them.
  EXPECT_EQ(coverage.mobility[cannon], 6);
  // A chariot would cover the first piece it meets, but for a cannon that piece is only the
  // screen.
  EXPECT_EQ(coverage.relation[cannon][pawn], 0);
  EXPECT_EQ(coverage.relation[cannon][CHESS_RED_KING], 0);

  CHESS_MOVE_LIST moves;
  engine.GenerateMoves(p.board, p.pieces, CHESS_SIDE_RED, moves);
  int cannonMoves = 0;
  for (int i = 0; i < moves.count; ++i) cannonMoves += moves.piece[i] == cannon ? 1 : 0;
  // With nothing to defend beyond a screen, the number of moves equals the mobility.
  EXPECT_EQ(cannonMoves, 6);
}

TEST(ChessComputeAttacks, CannonCoversThePieceBeyondItsScreenOfEitherSide) {
  const TestPosition p = MakePosition("3k5/9/9/P8/9/p8/9/9/9/C3K4 r");
  CChessEngine engine;
  CHESS_COVERAGE coverage;
  std::memset(&coverage, 0, sizeof coverage);
  engine.ComputeAttacks(p.board, p.pieces, coverage);
  EXPECT_EQ(coverage.relation[9][11], 1);  // its own pawn beyond the black screen: defended
  // The six empty squares before the screens plus the defended pawn on (1,4). The empty square
  // (1,5) behind the screen does not count.
  EXPECT_EQ(coverage.mobility[9], 7);
}

TEST(ChessComputeAttacks, FacingKingsCoverEachOther) {
  const TestPosition p = MakePosition("4k4/9/9/9/9/9/9/9/9/4K4 r");
  CChessEngine engine;
  CHESS_COVERAGE coverage;
  std::memset(&coverage, 0, sizeof coverage);
  engine.ComputeAttacks(p.board, p.pieces, coverage);
  EXPECT_EQ(coverage.relation[CHESS_RED_KING][CHESS_BLACK_KING], 1);
  EXPECT_EQ(coverage.relation[CHESS_BLACK_KING][CHESS_RED_KING], 1);
  // Unlike move generation, coverage does not stop at the enemy king, so the three ordinary steps
  // are still counted.
  EXPECT_EQ(coverage.mobility[CHESS_RED_KING], 4);  // the flying square, (5,9), (6,10), (4,10)
}

}  // namespace
