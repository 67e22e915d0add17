/*
 * Converts position text to a piece list and back, checks that malformed text is refused with a
 * message, and checks the text of single moves. The text gives ranks from y 1 down to y 10, upper
 * case for red and lower case for black, then the side to move.
 */
#include <hanbora/chess_game.h>
#include <hanbora/chess_notation.h>

#include <gtest/gtest.h>

namespace {

TEST(ChessNotation, StartingPositionMatchesTheGame) {
  CHESS_POSITION position;
  ASSERT_TRUE(ParseChessPosition("rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r", position));
  const CChessGame game;
  EXPECT_EQ(position.pieces, game.GetPieces());
  EXPECT_EQ(position.side, CHESS_SIDE_RED);
  EXPECT_EQ(FormatChessPosition(position), "rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r");
}

TEST(ChessNotation, CapturedPiecesStayOffTheBoard) {
  CHESS_POSITION position;
  ASSERT_TRUE(ParseChessPosition("3k5/9/9/9/9/9/9/9/9/4K1R2 b", position));
  EXPECT_EQ(position.side, CHESS_SIDE_BLACK);
  // The only R goes to the first red chariot, number 7: four empty files, K on 5, one empty file,
  // so x is 7 on the last rank, 10. Chariot 8 and advisor 1 are absent from the text, which x 0
  // records.
  EXPECT_EQ(position.pieces[7], (CHESS_SQUARE{7, 10}));
  EXPECT_EQ(position.pieces[8].x, 0);
  EXPECT_EQ(position.pieces[1].x, 0);
  EXPECT_EQ(FormatChessPosition(position), "3k5/9/9/9/9/9/9/9/9/4K1R2 b");
}

TEST(ChessNotation, RefusesMalformedPositions) {
  const char* const bad[] = {
      "",
      "3k5/9/9/9/9/9/9/9/9/4K4 x",        // side
      "3k5/9/9/9/9/9/9/9/9/4K5 r",        // ten files
      "3k5/9/9/9/9/9/9/9/9/4K3 r",        // eight files
      "3k5/9/9/9/9/9/9/9/4K4 r",          // nine ranks
      "3k5/9/9/9/9/9/9/9/9/4K4/9 r",      // eleven ranks
      "3k5/9/9/9/9/9/9/9/9/4K3X r",       // letter
      "3k5/9/9/9/9/9/9/9/9/9 r",          // no red king
      "3k5/9/9/9/9/9/9/9/9/3KK4 r",       // two red kings
      "3k5/9/9/9/9/9/4K4/9/9/9 r",        // king outside the palace
      "3k5/9/9/9/4E4/9/9/9/9/4K4 r",      // elephant across the river
      "3k5/9/9/9/9/9/1P7/9/9/4K4 r",      // pawn on an even file before the river
      "3k5/9/9/9/PPPPPP3/9/9/9/9/4K4 r",  // six pawns
  };
  for (const char* text : bad) {
    CHESS_POSITION position;
    std::string error;
    // The error string is new for each text, so a message left by an earlier one cannot satisfy
    // the second check.
    EXPECT_FALSE(ParseChessPosition(text, position, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ChessNotation, FormatsMoves) {
  // Piece 9 is red and 22 black, so the letter's case carries the side.
  EXPECT_EQ(FormatChessMove(9, {2, 8}, {5, 8}), "C 2,8-5,8");
  EXPECT_EQ(FormatChessMove(22, {8, 1}, {7, 3}), "h 8,1-7,3");
}

}  // namespace
