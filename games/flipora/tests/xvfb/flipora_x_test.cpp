// Flipora as a real program on a private X server, tapped and typed into through XTest: a move and
// the computer's reply, the cursor keys, a level key, Undo and New; a second start and the command
// that ends it. Screenshots are kept as test artefacts.
#include <core/coretypes.h>
#include <flipora/reversi_search.h>
#include <games/game_layout.h>
#include <games/game_x_fixture.h>

#include "layout.h"

namespace {

using namespace vemo::flipora;
using vemo::games::testing::GameOnScreen;

POINT CellCentre(int row, int column) {  // 1..8
  const RECT cell = CellRect(row - 1, column - 1);
  return {kBoardRect.left + (cell.left + cell.right) / 2, kBoardRect.top + (cell.top + cell.bottom) / 2};
}
POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class FliporaOnScreen : public GameOnScreen {
 protected:
  COLORREF Disc(int row, int column) const {
    const POINT c = CellCentre(row, column);
    return shot_.At(c.x, c.y);
  }
  COLORREF CursorEdge(int row, int column) const {  // 0..7
    const RECT cell = CellRect(row, column);
    return shot_.At(kBoardRect.left + cell.left + 1, kBoardRect.top + cell.top + 20);
  }
  COLORREF RadioDot(int index) const {
    const RECT r = kReversiSettings.radios[index];
    const int side = r.bottom - r.top;
    return shot_.At(r.left + side / 2, r.top + side / 2);
  }
};

TEST_F(FliporaOnScreen, MovesKeysLevelsUndoAndNewByTapsAndKeys) {
  ASSERT_NO_FATAL_FAILURE(Start(FLIPORA_PROGRAM, L"FLP"));
  SaveShot("flipora_x_start");
  const COLORREF black = Disc(4, 5);
  const COLORREF white = Disc(4, 4);
  EXPECT_NE(black, white);
  EXPECT_EQ(Disc(1, 1), kBoardGreen);
  EXPECT_EQ(CursorEdge(4, 4), kCursorColour);
  EXPECT_EQ(RadioDot(1), RGB(0, 0x80, 0));

  // '3' chooses Hard; the arrows move the cursor, wrapping at the edge.
  Key("3");
  ASSERT_TRUE(SettleAfterChange());
  EXPECT_EQ(RadioDot(2), RGB(0, 0x80, 0));
  for (int i = 0; i < 4; ++i) Key("Right");
  ASSERT_TRUE(SettleAfterChange());
  EXPECT_EQ(CursorEdge(4, 0), kCursorColour) << "Right from column 7 wraps to column 0";
  EXPECT_NE(CursorEdge(4, 4), kCursorColour);

  // A tap at (3, 4): the human's disc and its flip, then the computer's reply at Hard.
  flipora::ReversiGame expected;
  flipora::InitBoard(expected);
  expected.level = 2;
  ASSERT_EQ(flipora::PlayMove(expected, 34, flipora::kBlack), 1);
  const int reply = flipora::FindComputerMove(expected);
  flipora::ApplyComputerMove(expected, reply);
  Click(CellCentre(3, 4));
  const auto deadline = std::chrono::steady_clock::now() + vemo::games::testing::kPatience;
  while (Disc(reply / 10, reply % 10) != white && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(SettleAfterChange(std::chrono::milliseconds(500)));
  }
  SaveShot("flipora_x_reply");
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const uint8_t disc = expected.board[flipora::SquareAt(row, column)];
      const COLORREF want = disc == flipora::kBlack ? black : disc == flipora::kWhite ? white : kBoardGreen;
      EXPECT_EQ(Disc(row, column), want) << row << "," << column;
    }
  }

  // Undo: the two moves go; New: the start again.
  Click(Middle(vemo::games::kUndoRect));
  ASSERT_TRUE(SettleAfterChange());
  EXPECT_EQ(Disc(3, 4), kBoardGreen);
  EXPECT_EQ(Disc(4, 4), white);
  Click(CellCentre(3, 4));
  ASSERT_TRUE(SettleAfterChange());
  Click(Middle(vemo::games::kNewRect));
  ASSERT_TRUE(Settle(std::chrono::milliseconds(600)));
  SaveShot("flipora_x_new");
  EXPECT_EQ(Disc(3, 4), kBoardGreen);
  EXPECT_EQ(Disc(4, 4), white);
  EXPECT_EQ(Disc(4, 5), black);

  ExpectSecondStartRaisesTheFirst(FLIPORA_PROGRAM);
  ExpectOrderlyEnd(APP_ID_REVERSI);
}

}  // namespace
