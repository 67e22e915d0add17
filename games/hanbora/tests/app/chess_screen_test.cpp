// Hanbora's screen in the test's own process: taps on the board and the dialog, the computer's move
// on its worker, New and Undo in every state, levels and languages.
#include <core/coretypes.h>
#include <games/game_layout.h>
#include <games/game_screen_fixture.h>
#include <hanbora/chess_engine.h>
#include <skins/vemo_skins.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "chess_dlg.h"
#include "layout.h"

namespace {

using namespace std::chrono_literals;
using namespace vemo::hanbora;
using namespace vemo::games::testing;

// Holds the computer's search back until the test lets it go (or the board stops it), so that a
// test can act while the computer is thinking, whatever the machine's speed.
class SearchGate {
 public:
  void Hold() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void Wait(const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    while (!open_ && !stop.load()) changed_.wait_for(lock, std::chrono::milliseconds(1));
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
};

// The screen, made as the program makes it, with helpers that speak in squares.
class ChessScreen {
 public:
  ChessScreen() {
    EXPECT_TRUE(dialog_.CreatePopup(kChessSettings.dialogId, nullptr));
    Board().SetSearchHook([this](const std::atomic<bool>& stop) { gate_.Wait(stop); });
    Pump();
  }
  SearchGate& Gate() { return gate_; }
  CChessDlg& Dialog() { return dialog_; }
  CChessBoardWnd& Board() { return dialog_.GetBoard(); }
  const CChessGame& Game() { return dialog_.GetBoard().GetGame(); }
  HWND Top() const { return dialog_.m_hWnd; }

  static POINT ScreenPoint(int px, int py) { return {kBoardRect.left + px, kBoardRect.top + py}; }
  static POINT SquarePoint(int x, int y) {
    const POINT c = SquareCentre(x, y);
    return ScreenPoint(c.x, c.y);
  }
  static POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

 private:
  SearchGate gate_;
  CChessDlg dialog_;
};

class ChessScreenTest : public GameScreenTest {
 protected:
  static void TapSquare(int x, int y) { Tap(ChessScreen::SquarePoint(x, y)); }
  static void TapButton(const RECT& r) { Tap(ChessScreen::Middle(r)); }
  static COLORREF BoardPixel(ChessScreen& s, int px, int py) {
    return Shown(s.Top(), kBoardRect.left + px, kBoardRect.top + py);
  }
  // A pixel on the left upright of a square's top-left bracket in a mark mode.
  static COLORREF MarkPixel(ChessScreen& s, int x, int y, int mode) {
    const POINT c = SquareCentre(x, y);
    const MarkLook& look = kMarkLooks[mode];
    return BoardPixel(s, c.x - look.outer, c.y - (look.outer + look.inner) / 2);
  }
  // The computer's reply is in once the human is to move again or the game has ended.
  static bool WaitForReply(ChessScreen& s) {
    return PumpUntil([&] { return !s.Board().IsThinking() && s.Game().GetSideToMove() == CHESS_SIDE_RED; });
  }
  // The engine's move for black in the game's position at a level, as the program will find it.
  static std::pair<int, CHESS_SQUARE> Predict(const CChessGame& game, int level, int side = CHESS_SIDE_BLACK) {
    CChessEngine engine;
    engine.SetLevel(level);
    int piece = CHESS_NO_PIECE;
    CHESS_SQUARE to;
    engine.FindBestMove(game.GetBoard(), game.GetPieces(), side, piece, to);
    return {piece, to};
  }
};

TEST(ChessTapMapping, TruncatesTowardZeroAtTheBoardsEdges) {
  struct Case {
    int px, py, x, y;
  } const cases[] = {
      {3, 2, 1, 1},      {0, 0, 1, 1},      {4, 2, 1, 1},   {50, 48, 1, 1},    {51, 49, 2, 2},
      {415, 459, 9, 10}, {412, 455, 9, 10}, {24, 22, 1, 1}, {392, 436, 9, 10},
  };
  for (const Case& c : cases) {
    const POINT square = SquareOfPoint(c.px, c.py);
    EXPECT_EQ(square.x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(square.y, c.y) << c.px << "," << c.py;
  }
}

TEST_F(ChessScreenTest, SelectingFramesTheDestinationsAndRefusedMovesChangeNothing) {
  InGame([] {
    ChessScreen s;
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"China Chess\r\nYou first!"));
    // The red cannon on (2, 8): its empty destinations get the small green frame, the black horse
    // it can take on (2, 1) the yellow one.
    TapSquare(2, 8);
    ASSERT_EQ(s.Game().GetSelected(), 9);
    const auto& marks = s.Board().GetMarks();
    EXPECT_TRUE(marks[2][1]);
    EXPECT_TRUE(marks[5][8]);
    EXPECT_FALSE(marks[2][8]);
    EXPECT_FALSE(marks[2][10]);
    EXPECT_EQ(MarkPixel(s, 5, 8, kMarkEmptyTarget), kMarkLooks[kMarkEmptyTarget].colour);
    EXPECT_EQ(MarkPixel(s, 2, 1, kMarkPieceTarget), kMarkLooks[kMarkPieceTarget].colour);
    EXPECT_EQ(MarkPixel(s, 2, 8, kMarkSelected), kMarkLooks[kMarkSelected].colour);
    SaveShot(s.Top(), "hanbora_selected");

    // Another red piece takes the selection over; the cannon's frames go.
    TapSquare(1, 10);
    EXPECT_EQ(s.Game().GetSelected(), 7);
    EXPECT_FALSE(s.Board().GetMarks()[5][8]);
    EXPECT_NE(MarkPixel(s, 5, 8, kMarkEmptyTarget), kMarkLooks[kMarkEmptyTarget].colour);
    EXPECT_NE(MarkPixel(s, 2, 8, kMarkSelected), kMarkLooks[kMarkSelected].colour);

    // The chariot cannot jump to (1, 5) over its own pawn: nothing changes at all.
    const CHESS_BOARD before = s.Game().GetBoard();
    const auto marksBefore = s.Board().GetMarks();
    TapSquare(1, 5);
    EXPECT_EQ(s.Game().GetBoard(), before);
    EXPECT_EQ(s.Game().GetSelected(), 7);
    EXPECT_EQ(s.Board().GetMarks(), marksBefore);
    EXPECT_EQ(s.Game().GetSideToMove(), CHESS_SIDE_RED);
    EXPECT_FALSE(s.Board().IsThinking());
  });
}

// Each change draws only the squares that look different; the board must then show exactly what a
// repaint of every square shows, whatever the change.
TEST_F(ChessScreenTest, EveryChangeShowsWhatAFullRepaintShows) {
  InGame([] {
    ChessScreen s;
    // The computer's reply waits for its own step, so that it never lands between two pictures.
    s.Gate().Hold();
    const auto boardPixels = [&] {
      std::vector<std::uint32_t> pixels;
      pixels.reserve(static_cast<size_t>(kBoardWidth) * kBoardHeight);
      for (int py = 0; py < kBoardHeight; ++py) {
        for (int px = 0; px < kBoardWidth; ++px) pixels.push_back(BoardPixel(s, px, py));
      }
      return pixels;
    };
    const auto expectAsFullRepaint = [&](const char* step) {
      const std::vector<std::uint32_t> partial = boardPixels();
      s.Board().RedrawAll();
      Pump();
      const std::vector<std::uint32_t> full = boardPixels();
      size_t differing = 0;
      for (size_t i = 0; i < full.size(); ++i) differing += partial[i] != full[i];
      EXPECT_EQ(differing, 0u) << step;
    };
    struct Step {
      const char* name;
      std::function<void()> act;
    } const steps[] = {
        {"select the cannon", [] { TapSquare(2, 8); }},
        {"select the chariot beside it", [] { TapSquare(1, 10); }},
        {"select the other cannon", [] { TapSquare(8, 8); }},
        {"move the cannon", [] { TapSquare(5, 8); }},
        {"the computer's reply",
         [&] {
           s.Gate().Release();
           ASSERT_TRUE(WaitForReply(s));
           s.Gate().Hold();
         }},
        {"select a horse", [] { TapSquare(2, 10); }},
        {"take the move back", [] { TapButton(vemo::games::kUndoRect); }},
        {"a new game", [] { TapButton(vemo::games::kNewRect); }},
    };
    for (const Step& step : steps) {
      step.act();
      expectAsFullRepaint(step.name);
    }
  });
}

TEST_F(ChessScreenTest, ComputerRepliesOnItsWorkerAndItsMoveIsFramed) {
  InGame([] {
    ChessScreen s;
    s.Gate().Hold();
    TapSquare(2, 8);
    TapSquare(5, 8);
    EXPECT_EQ(s.Game().GetSideToMove(), CHESS_SIDE_BLACK);
    EXPECT_EQ(s.Dialog().GetStatusId(), kTextThinking);
    // The human's move is framed in cyan while the computer thinks.
    EXPECT_EQ(MarkPixel(s, 5, 8, kMarkLastMove), kMarkLooks[kMarkLastMove].colour);
    s.Gate().Release();
    CChessGame expected;
    expected.MakeMove(9, 5, 8);
    const auto [piece, to] = Predict(expected, 2);
    const CHESS_SQUARE from = expected.GetPieces()[piece];
    ASSERT_TRUE(WaitForReply(s));
    EXPECT_EQ(s.Dialog().GetStatusId(), kTextYourTurn);
    EXPECT_EQ(s.Game().GetPieces()[piece], to);
    EXPECT_EQ(s.Game().GetLastFrom(), from);
    EXPECT_EQ(s.Game().GetLastTo(), to);
    EXPECT_EQ(MarkPixel(s, from.x, from.y, kMarkLastMove), kMarkLooks[kMarkLastMove].colour);
    EXPECT_EQ(MarkPixel(s, to.x, to.y, kMarkLastMove), kMarkLooks[kMarkLastMove].colour);
    // The marks are the moved black piece's next destinations.
    expected.MakeMove(piece, to.x, to.y);
    for (int x = 1; x <= 9; ++x) {
      for (int y = 1; y <= 10; ++y) {
        EXPECT_EQ(s.Board().GetMarks()[x][y], CChessGame::IsLegalMove(expected.GetBoard(), piece, to, {x, y}))
            << x << "," << y;
      }
    }
    // A black face and a red face, where the pieces now stand.
    const POINT black = SquareCentre(to.x, to.y);
    EXPECT_EQ(BoardPixel(s, black.x + 15, black.y), kBlackFace);
    const POINT red = SquareCentre(5, 8);
    EXPECT_EQ(BoardPixel(s, red.x + 15, red.y), kRedFace);
    SaveShot(s.Top(), "hanbora_reply");
  });
}

TEST_F(ChessScreenTest, NewDuringAHardSearchStopsItAndAStaleMoveNeverLands) {
  InGame([] {
    ChessScreen s;
    Tap(ChessScreen::Middle(kChessSettings.radios[2]));
    ASSERT_EQ(s.Dialog().GetLevel(), 3);
    EXPECT_EQ(s.Board().GetEngine().GetSearchDepth(), 6);
    TapSquare(2, 8);
    s.Gate().Hold();
    TapSquare(5, 8);
    ASSERT_TRUE(s.Board().IsThinking());
    // The search itself runs: let it go, then New while it is under way.
    s.Gate().Release();
    const std::uint32_t oldGeneration = s.Game().GetGeneration();
    TapButton(vemo::games::kNewRect);
    // New has stopped the search and waited for its worker.
    EXPECT_FALSE(s.Board().IsThinking());
    // A move that a search of the old game had posted just before is dropped: black's cannon
    // (piece 25) from (2, 3) to (5, 3).
    s.Board().PostMessage(WM_CHESS_COMPUTER_MOVE, oldGeneration, 25 | 5 << 8 | 3 << 16);
    EXPECT_EQ(s.Dialog().GetStatusId(), kTextStart);
    PumpFor(300ms);
    const CChessGame fresh;
    EXPECT_EQ(s.Game().GetBoard(), fresh.GetBoard());
    EXPECT_EQ(s.Game().GetHistoryCount(), 0);
    EXPECT_EQ(s.Game().GetSideToMove(), CHESS_SIDE_RED);
    EXPECT_EQ(s.Dialog().GetLevel(), 3) << "the level survives New";
  });
}

TEST_F(ChessScreenTest, UndoAndNewInEveryState) {
  InGame([] {
    ChessScreen s;
    const CChessGame fresh;
    // Nothing to take back.
    TapButton(vemo::games::kUndoRect);
    EXPECT_EQ(s.Game().GetBoard(), fresh.GetBoard());

    // While the computer thinks Undo is refused; its move still lands.
    s.Gate().Hold();
    TapSquare(2, 8);
    TapSquare(5, 8);
    ASSERT_TRUE(s.Board().IsThinking());
    TapButton(vemo::games::kUndoRect);
    EXPECT_EQ(s.Game().GetHistoryCount(), 1);
    s.Gate().Release();
    ASSERT_TRUE(WaitForReply(s));
    EXPECT_EQ(s.Game().GetHistoryCount(), 2);

    // After the reply both moves go back and the human's cannon stands selected.
    TapButton(vemo::games::kUndoRect);
    EXPECT_EQ(s.Game().GetBoard(), fresh.GetBoard());
    EXPECT_EQ(s.Game().GetSelected(), 9);
    EXPECT_EQ(s.Game().GetSideToMove(), CHESS_SIDE_RED);
    EXPECT_EQ(MarkPixel(s, 2, 8, kMarkSelected), kMarkLooks[kMarkSelected].colour);

    // New from the middle of a game, with a selection.
    TapSquare(2, 8);
    TapSquare(5, 8);
    ASSERT_TRUE(WaitForReply(s));
    TapSquare(1, 10);
    TapButton(vemo::games::kNewRect);
    EXPECT_EQ(s.Game().GetBoard(), fresh.GetBoard());
    EXPECT_EQ(s.Game().GetSelected(), CHESS_NO_PIECE);
    EXPECT_EQ(s.Game().GetLastFrom().x, 0);
    EXPECT_EQ(MarkPixel(s, 1, 10, kMarkSelected),
              BoardPixel(s, SquareCentre(1, 10).x - 18, SquareCentre(1, 10).y - 16));
    EXPECT_NE(MarkPixel(s, 1, 10, kMarkSelected), kMarkLooks[kMarkSelected].colour);
  });
}

TEST_F(ChessScreenTest, LevelsAreIgnoredWhileTheComputerMovesAndTakenAfterwards) {
  InGame([] {
    ChessScreen s;
    EXPECT_EQ(s.Dialog().GetLevel(), 2);
    const POINT easy = ChessScreen::Middle(kChessSettings.radios[0]);
    s.Gate().Hold();
    TapSquare(2, 8);
    TapSquare(5, 8);
    ASSERT_TRUE(s.Board().IsThinking());
    Tap(easy);
    EXPECT_EQ(s.Dialog().GetLevel(), 2);
    s.Gate().Release();
    ASSERT_TRUE(WaitForReply(s));
    EXPECT_EQ(s.Board().GetEngine().GetSearchWidth(), 8);
    Tap(easy);
    EXPECT_EQ(s.Dialog().GetLevel(), 1);
    EXPECT_EQ(s.Board().GetEngine().GetSearchWidth(), 7);
    EXPECT_EQ(s.Board().GetEngine().GetSearchDepth(), 5);
    // A tap between two choices changes nothing.
    Tap({650, 375});
    EXPECT_EQ(s.Dialog().GetLevel(), 1);
    // The green dot of the chosen level.
    const RECT r = kChessSettings.radios[0];
    const int side = r.bottom - r.top;
    EXPECT_EQ(Shown(s.Top(), r.left + side / 2, r.top + side / 2), RGB(0, 0x80, 0));
  });
}

TEST_F(ChessScreenTest, ALanguageChangeShowsTheStatusAndCaptionsAgain) {
  InGame([] {
    ChessScreen s;
    TapSquare(2, 8);
    TapSquare(5, 8);
    ASSERT_TRUE(WaitForReply(s));
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"It's your turn!"));
    CVemoSkins::SetLanguage(VEMO_LANG_CHINESE);
    s.Dialog().SendMessage(WM_CORE_COMMAND, CORE_CMD_SKIN_CHANGED, 0);
    Pump();
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"我走完了，该你了。"));
    EXPECT_EQ(s.Dialog().GetGameString(kTextEasy), CString(L"初级"));
    CString caption;
    s.Dialog().GetDlgItem(IDC_GAME_NEW)->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"新游戏"));
    SaveShot(s.Top(), "hanbora_chinese");
    // Another language falls back to English everywhere.
    CVemoSkins::SetLanguage(VEMO_LANG_FRENCH);
    s.Dialog().SendMessage(WM_CORE_COMMAND, CORE_CMD_SKIN_CHANGED, 0);
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"It's your turn!"));
  });
}

// The human plays the test's own engine at Easy, tapping each move; every reply of the program is
// predicted with another engine at the program's level, and the boards must agree after every
// move until a king falls. Then a tap on the board shows the game-over text again.
TEST_F(ChessScreenTest, AFullGameThroughTaps) {
  InGame([] {
    ChessScreen s;
    CChessGame mirror;
    int moves = 0;
    while (!mirror.IsGameOver()) {
      ASSERT_LT(moves, 400) << "the game does not end";
      const auto [piece, to] = Predict(mirror, 1, CHESS_SIDE_RED);
      ASSERT_NE(piece, CHESS_NO_PIECE);
      const CHESS_SQUARE from = mirror.GetPieces()[piece];
      TapSquare(from.x, from.y);
      TapSquare(to.x, to.y);
      ASSERT_EQ(mirror.MakeMove(piece, to.x, to.y), 1);
      ++moves;
      // A quick reply may already be in by now, so the human's move is looked for in the history.
      const int index = mirror.GetHistoryCount() - 1;
      ASSERT_GT(s.Game().GetHistoryCount(), index) << "the human's move " << moves << " was not taken";
      EXPECT_EQ(s.Game().GetHistory(index).piece, piece);
      EXPECT_EQ(s.Game().GetHistory(index).to, to);
      if (mirror.IsGameOver()) {
        ASSERT_EQ(s.Game().GetBoard(), mirror.GetBoard());
        break;
      }
      const auto [reply, replyTo] = Predict(mirror, 2);
      ASSERT_TRUE(WaitForReply(s));
      if (reply == CHESS_NO_PIECE) {
        mirror.SetGameOver(true);
        EXPECT_EQ(s.Dialog().GetStatusId(), kTextGameOver);
        break;
      }
      ASSERT_EQ(mirror.MakeMove(reply, replyTo.x, replyTo.y), 1);
      ASSERT_EQ(s.Game().GetBoard(), mirror.GetBoard()) << "after the computer's move " << moves;
    }
    EXPECT_TRUE(s.Game().IsGameOver());
    const int ending = s.Dialog().GetStatusId();
    EXPECT_TRUE(ending == kTextHumanWins || ending == kTextComputerWins || ending == kTextGameOver) << ending;
    SaveShot(s.Top(), "hanbora_end");
    TapSquare(5, 5);
    EXPECT_EQ(s.Dialog().GetStatusId(), kTextGameOver);
  });
}

}  // namespace
