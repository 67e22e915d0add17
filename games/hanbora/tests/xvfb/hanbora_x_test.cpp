// Hanbora as a real program on a private X server, tapped through XTest: a move and the computer's
// reply, a level change, Undo and New; a second start and the command that ends it. Screenshots are
// kept as test artefacts.
#include <core/coretypes.h>
#include <games/game_layout.h>
#include <games/game_x_fixture.h>
#include <hanbora/chess_engine.h>
#include <hanbora/chess_game.h>
#include <support/skin_picture.h>

#include "layout.h"

namespace {

using namespace vemo::hanbora;
using vemo::games::testing::GameOnScreen;

POINT OnScreen(int x, int y) {
  const POINT c = SquareCentre(x, y);
  return {kBoardRect.left + c.x, kBoardRect.top + c.y};
}
POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class HanboraOnScreen : public GameOnScreen {
 protected:
  COLORREF Face(int x, int y) const {
    const POINT c = OnScreen(x, y);
    return shot_.At(c.x + 15, c.y);
  }
  COLORREF LastMoveFrame(CHESS_SQUARE square) const {
    const POINT c = OnScreen(square.x, square.y);
    return shot_.At(c.x - 18, c.y - 16);
  }
  COLORREF RadioDot(int index) const {
    const RECT r = kChessSettings.radios[index];
    const int side = r.bottom - r.top;
    return shot_.At(r.left + side / 2, r.top + side / 2);
  }
};

TEST_F(HanboraOnScreen, MovesLevelsUndoAndNewByTaps) {
  ASSERT_NO_FATAL_FAILURE(Start(HANBORA_PROGRAM, L"CHE"));
  SaveShot("hanbora_x_start");
  EXPECT_EQ(Face(2, 8), kRedFace);
  EXPECT_EQ(Face(2, 3), kBlackFace);
  // New and Undo take the background's colour at (605, 204); the level Normal is chosen.
  const auto background = vemo::test::LoadSkinPicture(L"GAME");
  ASSERT_TRUE(background);
  const COLORREF buttonColour = background->At(605, 204);
  EXPECT_EQ(shot_.At(612, 229), buttonColour);
  EXPECT_EQ(shot_.At(612, 292), buttonColour);
  EXPECT_EQ(RadioDot(1), RGB(0, 0x80, 0));
  EXPECT_NE(RadioDot(2), RGB(0, 0x80, 0));

  // Hard, then the central cannon; the computer's reply is the engine's at Hard.
  Click(Middle(kChessSettings.radios[2]));
  ASSERT_TRUE(SettleAfterChange());
  EXPECT_EQ(RadioDot(2), RGB(0, 0x80, 0));
  EXPECT_NE(RadioDot(1), RGB(0, 0x80, 0));
  Click(OnScreen(2, 8));
  ASSERT_TRUE(SettleAfterChange());
  Click(OnScreen(5, 8));
  CChessGame expected;
  ASSERT_EQ(expected.MakeMove(9, 5, 8), 1);
  CChessEngine engine;
  engine.SetLevel(3);
  int piece = CHESS_NO_PIECE;
  CHESS_SQUARE to;
  ASSERT_EQ(engine.FindBestMove(expected.GetBoard(), expected.GetPieces(), CHESS_SIDE_BLACK, piece, to), 1);
  const CHESS_SQUARE from = expected.GetPieces()[piece];
  ASSERT_TRUE(SettleAfterChange());
  // The reply may come after a first settled picture of the thinking text.
  const auto deadline = std::chrono::steady_clock::now() + vemo::games::testing::kPatience;
  while (Face(to.x, to.y) != kBlackFace && std::chrono::steady_clock::now() < deadline) ASSERT_TRUE(Settle());
  SaveShot("hanbora_x_reply");
  EXPECT_EQ(Face(5, 8), kRedFace);
  EXPECT_EQ(Face(to.x, to.y), kBlackFace);
  EXPECT_EQ(LastMoveFrame(from), kMarkLooks[kMarkLastMove].colour);
  EXPECT_EQ(LastMoveFrame(to), kMarkLooks[kMarkLastMove].colour);

  // Undo: the cannon is back, selected; New: the start position, and the level stays.
  Click(Middle(vemo::games::kUndoRect));
  ASSERT_TRUE(SettleAfterChange());
  EXPECT_EQ(Face(2, 8), kRedFace);
  EXPECT_EQ(Face(from.x, from.y), kBlackFace);
  EXPECT_NE(Face(5, 8), kRedFace);
  Click(Middle(vemo::games::kNewRect));
  ASSERT_TRUE(SettleAfterChange());
  SaveShot("hanbora_x_new");
  EXPECT_NE(LastMoveFrame({2, 8}), kMarkLooks[kMarkSelected].colour);
  EXPECT_EQ(RadioDot(2), RGB(0, 0x80, 0));

  // Help: the page on the buttons' colour, with the chess icon; Escape closes it.
  Click({vemo::games::kHelpAt.x + 30, vemo::games::kHelpAt.y + 24});
  ASSERT_TRUE(SettleAfterChange());
  SaveShot("hanbora_x_help");
  EXPECT_EQ(shot_.At(400, 470), buttonColour);
  EXPECT_EQ(shot_.At(5, 240), buttonColour);
  Key("Escape");
  ASSERT_TRUE(SettleAfterChange());
  EXPECT_EQ(Face(2, 8), kRedFace);

  ExpectSecondStartRaisesTheFirst(HANBORA_PROGRAM);
  ExpectOrderlyEnd(APP_ID_CHESS);
}

}  // namespace
