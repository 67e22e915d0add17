/*
 * Checks the rules at three levels: the squares a piece type may stand on, the legality of one
 * move on a given board, and how a game records moves, ends and takes them back. The first two
 * call free functions, the second with boards built from text. The game tests drive a CChessGame
 * from its start position through MakeMove, where each move depends on those before it, so ASSERT
 * stops a test at the first one that fails. Squares are {file, rank}, with rank 1 at black's edge
 * and rank 10 at red's.
 */
#include "chess_test_util.h"

#include <hanbora/chess_game.h>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

TEST(ChessValidSquare, PalaceRiverAndPawnFiles) {
  struct Case {
    int type;
    CHESS_SQUARE square;
    bool valid;
  };
  // Types 0 to 6 are red and 7 to 13 black in the same order. A red pawn, type 6, may stand on
  // {3,7} but not on {2,7} or {2,6}: it starts on an odd file and cannot step sideways before the
  // river. On {2,5} it has crossed, so even files are open to it. {5,8} lies behind its starting
  // rank and cannot be reached at all.
  const Case cases[] = {
      {0, {5, 10}, true}, {0, {4, 8}, true},  {0, {3, 10}, false}, {0, {5, 7}, false}, {7, {6, 3}, true},
      {7, {6, 4}, false}, {7, {7, 1}, false}, {1, {5, 9}, true},   {1, {4, 9}, false}, {1, {6, 8}, true},
      {8, {5, 2}, true},  {8, {5, 1}, false}, {2, {3, 6}, true},   {2, {5, 4}, false}, {2, {9, 8}, true},
      {2, {2, 8}, false}, {9, {3, 5}, true},  {9, {5, 7}, false},  {9, {9, 3}, true},  {6, {2, 7}, false},
      {6, {3, 7}, true},  {6, {2, 6}, false}, {6, {2, 5}, true},   {6, {5, 8}, false}, {13, {2, 4}, false},
      {13, {3, 4}, true}, {13, {2, 6}, true}, {13, {5, 3}, false}, {3, {1, 1}, true},  {4, {9, 10}, true},
      {12, {5, 5}, true}, {3, {0, 5}, false}, {4, {10, 5}, false}, {5, {5, 0}, false}, {11, {5, 11}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidChessSquare(c.type, c.square), c.valid)
        << "type " << c.type << " at " << c.square.x << "," << c.square.y;
  }
}

// One row of the legality table. The text in what is both the failure message and the source of
// the test's name, so it must differ between rows even after punctuation has become underscores.
struct LegalCase {
  const char* what;
  const char* position;
  CHESS_SQUARE from;
  CHESS_SQUARE to;
  bool legal;
};

// googletest finds this overload through the argument's namespace; without it a failing parameter
// would be printed as raw bytes.
void PrintTo(const LegalCase& c, std::ostream* out) { *out << c.what; }

class ChessLegalMove : public testing::TestWithParam<LegalCase> {};

TEST_P(ChessLegalMove, FollowsThePieceRules) {
  const LegalCase& c = GetParam();
  const TestPosition p = MakePosition(c.position);
  // The piece is read from the starting square, so a row needs no piece number, and the assertion
  // catches a row whose starting square is empty. The side letter in the text plays no part in the
  // check.
  const int piece = p.board[c.from.x][c.from.y];
  ASSERT_NE(piece, CHESS_NO_PIECE) << c.what;
  EXPECT_EQ(IsLegalChessMove(p.board, piece, c.from, c.to), c.legal) << c.what;
}

// Both kings stand on file 5. With nothing between them either may take the other along the whole
// file; the pawn on {5,5} in the second text closes it.
const char* const kOpenKings = "4k4/9/9/9/9/9/9/9/9/4K4 r";
const char* const kShieldedKings = "4k4/9/9/9/4p4/9/9/9/9/4K4 r";

INSTANTIATE_TEST_SUITE_P(
    Table, ChessLegalMove,
    testing::Values(
        LegalCase{"own square", kStartText, {2, 10}, {2, 10}, false},
        LegalCase{"onto an own piece", kStartText, {1, 10}, {1, 7}, false},
        LegalCase{"king step", "3k5/9/9/9/9/9/9/9/9/4K4 r", {5, 10}, {5, 9}, true},
        LegalCase{"king leaves the palace", "3k5/9/9/9/9/9/9/4K4/9/9 r", {5, 8}, {5, 7}, false},
        LegalCase{"king diagonal", "3k5/9/9/9/9/9/9/9/9/4K4 r", {5, 10}, {4, 9}, false},
        LegalCase{"flying general, open file", kOpenKings, {5, 10}, {5, 1}, true},
        LegalCase{"flying general, black", "4k4/9/9/9/9/9/9/9/9/4K4 b", {5, 1}, {5, 10}, true},
        LegalCase{"flying general, piece between", kShieldedKings, {5, 10}, {5, 1}, false},
        LegalCase{"advisor diagonal", kStartText, {4, 10}, {5, 9}, true},
        LegalCase{"advisor straight", "3k5/9/9/9/9/9/9/9/4A4/3K5 r", {5, 9}, {5, 8}, false},
        LegalCase{"advisor out of palace", "3k5/9/9/9/9/9/9/3A5/9/4K4 r", {4, 8}, {3, 7}, false},
        LegalCase{"elephant jump", kStartText, {3, 10}, {5, 8}, true},
        LegalCase{"elephant eye blocked", "3k5/9/9/9/9/9/9/9/3H5/2E1K4 r", {3, 10}, {5, 8}, false},
        LegalCase{"elephant crosses the river", "3k5/9/9/9/9/2E6/9/9/9/4K4 r", {3, 6}, {5, 4}, false},
        LegalCase{"elephant two straight", "3k5/9/9/9/9/9/9/E8/9/4K4 r", {1, 8}, {3, 8}, false},
        LegalCase{"horse jump", kStartText, {2, 10}, {3, 8}, true},
        LegalCase{"horse leg blocked", "3k5/9/9/9/9/9/9/9/1R7/1H2K4 r", {2, 10}, {3, 8}, false},
        LegalCase{"horse sideways leg blocked", "3k5/9/9/9/9/9/9/9/9/1HR1K4 r", {2, 10}, {4, 9}, false},
        LegalCase{"horse other leg free", "3k5/9/9/9/9/9/9/9/9/1HR1K4 r", {2, 10}, {3, 8}, true},
        LegalCase{"horse capture", "3k5/9/9/9/9/9/9/2p6/9/1H2K4 r", {2, 10}, {3, 8}, true},
        LegalCase{"horse shape", kStartText, {2, 10}, {4, 8}, false},
        LegalCase{"chariot open file", kStartText, {1, 10}, {1, 8}, true},
        LegalCase{"chariot through a piece", kStartText, {1, 10}, {1, 6}, false},
        LegalCase{"chariot diagonal", "3k5/9/9/9/9/9/9/9/9/R3K4 r", {1, 10}, {2, 9}, false},
        LegalCase{"chariot capture", "3k5/9/9/9/9/r8/9/9/9/R3K4 r", {1, 10}, {1, 6}, true},
        LegalCase{"cannon quiet move", kStartText, {2, 8}, {5, 8}, true},
        LegalCase{"cannon capture over a screen", kStartText, {2, 8}, {2, 1}, true},
        LegalCase{"cannon capture without screen", "3k5/9/9/9/9/9/9/1p7/1C7/4K4 r", {2, 9}, {2, 8}, false},
        LegalCase{"cannon capture over two screens", "3k5/1h7/9/9/1r7/9/1h7/9/1C7/4K4 r", {2, 9}, {2, 2}, false},
        LegalCase{"cannon quiet move over a screen", kStartText, {2, 8}, {2, 2}, false},
        LegalCase{"red pawn forward", kStartText, {1, 7}, {1, 6}, true},
        LegalCase{"red pawn sideways before the river", "3k5/9/9/9/9/9/2P6/9/9/4K4 r", {3, 7}, {4, 7}, false},
        LegalCase{"red pawn sideways on rank 6", "3k5/9/9/9/9/2P6/9/9/9/4K4 r", {3, 6}, {4, 6}, false},
        LegalCase{"red pawn sideways after the river", "3k5/9/9/9/2P6/9/9/9/9/4K4 r", {3, 5}, {4, 5}, true},
        LegalCase{"red pawn backwards", "3k5/9/9/9/2P6/9/9/9/9/4K4 r", {3, 5}, {3, 6}, false},
        LegalCase{"red pawn two steps", "3k5/9/9/9/2P6/9/9/9/9/4K4 r", {3, 5}, {3, 3}, false},
        LegalCase{"red pawn on rank 1 sideways", "P2k5/9/9/9/9/9/9/9/9/4K4 r", {1, 1}, {2, 1}, true},
        LegalCase{"black pawn forward", kStartText, {1, 4}, {1, 5}, true},
        LegalCase{"black pawn backwards", "3k5/9/9/9/9/2p6/9/9/9/4K4 b", {3, 6}, {3, 5}, false},
        LegalCase{"black pawn sideways after the river", "3k5/9/9/9/9/2p6/9/9/9/4K4 b", {3, 6}, {2, 6}, true}),
    [](const testing::TestParamInfo<LegalCase>& info) {
      std::string name = info.param.what;
      // Parameter names may hold only letters, digits and underscores, so "own square" becomes
      // own_square. The cast is needed because isalnum is undefined for negative char values.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ChessGame, StartsWithRedToMoveAndNothingRecorded) {
  CChessGame game;
  EXPECT_EQ(game.GetSideToMove(), CHESS_SIDE_RED);
  EXPECT_EQ(game.GetComputerSide(), CHESS_SIDE_BLACK);
  EXPECT_EQ(game.GetSelected(), CHESS_NO_PIECE);
  EXPECT_EQ(game.GetHistoryCount(), 0);
  EXPECT_FALSE(game.IsGameOver());
  EXPECT_EQ(game.PieceAt(5, 10), CHESS_RED_KING);
  // Black's numbers are red's plus 16: red's cannons are 9 and 10, so 26 is black's second cannon.
  EXPECT_EQ(game.PieceAt(8, 3), 26);
  EXPECT_EQ(game.PieceAt(5, 5), CHESS_NO_PIECE);
}

TEST(ChessGame, MakeMoveRecordsCapturesAndRefusesIllegalMoves) {
  CChessGame game;
  // A refused move returns 0 and must leave the history and the turn as they were, or the same
  // side could not try again.
  EXPECT_EQ(game.MakeMove(7, 1, 6), 0);  // chariot through its own pawn
  EXPECT_EQ(game.GetHistoryCount(), 0);
  EXPECT_EQ(game.GetSideToMove(), CHESS_SIDE_RED);

  ASSERT_EQ(game.MakeMove(9, 2, 1), 1);  // cannon takes the horse over the black cannon
  EXPECT_EQ(game.GetSideToMove(), CHESS_SIDE_BLACK);
  // A captured piece keeps its slot in the list and gets x 0, while the history entry remembers
  // its number, 21.
  EXPECT_EQ(game.GetPieces()[21].x, 0);
  EXPECT_EQ(game.PieceAt(2, 1), 9);
  EXPECT_EQ(game.GetLastFrom(), (CHESS_SQUARE{2, 8}));
  EXPECT_EQ(game.GetLastTo(), (CHESS_SQUARE{2, 1}));
  EXPECT_EQ(game.GetLastOutcome(), CHESS_OUTCOME_COMPUTER_TO_MOVE);
  const CHESS_HISTORY_ENTRY& entry = game.GetHistory(0);
  EXPECT_EQ(entry.piece, 9);
  EXPECT_EQ(entry.captured, 21);
}

TEST(ChessGame, TakingAKingEndsTheGame) {
  CChessGame game;
  // Open the file between the kings: the central pawns must go.
  ASSERT_EQ(game.MakeMove(9, 5, 8), 1);   // red cannon to the centre
  ASSERT_EQ(game.MakeMove(25, 5, 3), 1);  // black cannon to the centre
  ASSERT_EQ(game.MakeMove(9, 5, 4), 1);   // red cannon takes the black centre pawn over its own
  EXPECT_EQ(game.GetPieces()[29].x, 0);
  ASSERT_EQ(game.MakeMove(25, 5, 7), 1);  // black cannon takes the red centre pawn over (5,4)
  // The red cannon leaves {5,4}, so the black cannon on {5,7} is now the only piece between the
  // kings.
  ASSERT_EQ(game.MakeMove(9, 6, 4), 1);
  ASSERT_EQ(game.MakeMove(25, 5, 10), 0);  // no screen between (5,7) and the king: (5,8),(5,9) empty
  // The refused capture used up no turn, so black is still to move.
  ASSERT_EQ(game.MakeMove(25, 4, 7), 1);   // the file between the kings is now open
  ASSERT_EQ(game.MakeMove(0, 5, 1), 1);    // red king flies
  EXPECT_TRUE(game.IsGameOver());
  EXPECT_EQ(game.GetLastOutcome(), CHESS_OUTCOME_HUMAN_WINS);
  // An advisor's diagonal step to the empty {5,2} fits the piece rules and it is black's turn, so
  // only the end of the game can be the reason for the refusal.
  EXPECT_EQ(game.MakeMove(17, 5, 2), 0);  // nothing moves after the end
  EXPECT_EQ(game.UndoMove(), 0);          // black to move: undo refused after a win
}

TEST(ChessGame, UndoTakesBackTwoMovesAndSelectsTheHumansPiece) {
  CChessGame game;
  const CHESS_PIECES start = game.GetPieces();
  EXPECT_EQ(game.UndoMove(), 0);  // nothing recorded
  ASSERT_EQ(game.MakeMove(9, 2, 1), 1);
  ASSERT_EQ(game.MakeMove(23, 2, 1), 1);  // black chariot takes the cannon back
  EXPECT_EQ(game.GetPieces()[9].x, 0);
  ASSERT_EQ(game.MakeMove(7, 1, 9), 1);
  EXPECT_EQ(game.UndoMove(), 0);  // black to move
  ASSERT_EQ(game.MakeMove(27, 1, 5), 1);

  EXPECT_EQ(game.UndoMove(), 1);
  EXPECT_EQ(game.GetHistoryCount(), 2);
  EXPECT_EQ(game.GetSideToMove(), CHESS_SIDE_RED);
  // Undo takes back black's pawn move and red's chariot move, four entries down to two, and leaves
  // chariot 7 selected. The last-move squares are those of the red move just taken back, not those
  // of the capture on {2,1} that now ends the history.
  EXPECT_EQ(game.GetSelected(), 7);
  EXPECT_EQ(game.GetLastFrom(), (CHESS_SQUARE{1, 10}));
  EXPECT_EQ(game.GetLastTo(), (CHESS_SQUARE{1, 9}));
  EXPECT_EQ(game.UndoMove(), 1);
  // The second undo reverses two captures on the same square, {2,1}. The later one has to go
  // first: the chariot returns and cannon 9 reappears, then the cannon goes back to {2,8} and
  // horse 21 reappears. In the other order the square would end with the wrong piece.
  EXPECT_EQ(game.GetPieces(), start);
  EXPECT_EQ(game.PieceAt(2, 1), 21);
  EXPECT_EQ(game.PieceAt(2, 8), 9);
  EXPECT_EQ(game.GetHistoryCount(), 0);
}

TEST(ChessGame, UndoAfterALossResumesTheGame) {
  CChessGame game;
  ASSERT_EQ(game.MakeMove(9, 5, 8), 1);
  ASSERT_EQ(game.MakeMove(25, 5, 3), 1);
  ASSERT_EQ(game.MakeMove(9, 5, 4), 1);
  ASSERT_EQ(game.MakeMove(25, 5, 7), 1);
  ASSERT_EQ(game.MakeMove(9, 6, 4), 1);
  ASSERT_EQ(game.MakeMove(25, 4, 7), 1);
  // Red spends its turn on an edge pawn, which leaves the central file open for black's king.
  ASSERT_EQ(game.MakeMove(11, 1, 6), 1);
  ASSERT_EQ(game.MakeMove(16, 5, 10), 1);  // black king flies
  EXPECT_TRUE(game.IsGameOver());
  EXPECT_EQ(game.GetLastOutcome(), CHESS_OUTCOME_COMPUTER_WINS);
  EXPECT_EQ(game.GetSideToMove(), CHESS_SIDE_RED);
  // After a loss it is red's turn, so undo can take back a pair of moves: the king's capture and
  // the pawn's step. That puts the red king back on {5,10} and pawn 11 on {1,7}. After a win it is
  // black's turn and undo is refused.
  EXPECT_EQ(game.UndoMove(), 1);
  EXPECT_FALSE(game.IsGameOver());
  EXPECT_EQ(game.PieceAt(5, 10), CHESS_RED_KING);
  EXPECT_EQ(game.PieceAt(1, 7), 11);
}

TEST(ChessGame, HistoryRestartsAfterAThousandMoves) {
  CChessGame game;
  // Shuffle the horses back and forth 1000 times.
  for (int n = 0; n < 250; ++n) {
    ASSERT_EQ(game.MakeMove(5, 3, 8), 1);
    ASSERT_EQ(game.MakeMove(21, 3, 3), 1);
    ASSERT_EQ(game.MakeMove(5, 2, 10), 1);
    ASSERT_EQ(game.MakeMove(21, 2, 1), 1);
  }
  EXPECT_EQ(game.GetHistoryCount(), 1000);
  // Each round makes four moves and brings both horses home, so 250 rounds leave 1000 entries and
  // the start position. Move 1001 begins the history again, and the count reads 1.
  ASSERT_EQ(game.MakeMove(5, 3, 8), 1);
  EXPECT_EQ(game.GetHistoryCount(), 1);
  EXPECT_EQ(game.UndoMove(), 0);  // black to move
  ASSERT_EQ(game.MakeMove(21, 3, 3), 1);
  EXPECT_EQ(game.UndoMove(), 1);
  EXPECT_EQ(game.GetHistoryCount(), 0);
  // Only the two moves made since the restart could be undone; the thousand before them are out of
  // reach, though the pieces stand where those moves left them.
  EXPECT_EQ(game.UndoMove(), 0);
  EXPECT_EQ(game.PieceAt(2, 10), 5);
}

TEST(ChessGame, NewPositionStartsANewGeneration) {
  CChessGame game;
  const auto generation = game.GetGeneration();
  ASSERT_EQ(game.MakeMove(9, 5, 8), 1);
  game.InitPosition();
  // The numbers are only compared for being different, so the test does not depend on how
  // generations are counted.
  EXPECT_NE(game.GetGeneration(), generation);
  EXPECT_EQ(game.GetHistoryCount(), 0);
  EXPECT_EQ(game.PieceAt(2, 8), 9);
}

}  // namespace
