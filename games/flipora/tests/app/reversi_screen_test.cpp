// Flipora's screen in the test's own process: refusals, the cursor, the flip animation on timers,
// the computer's move on its worker, input held during the computer's turn, passes, the end, Undo,
// New, levels and a full game.
#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <flipora/board_text.h>
#include <flipora/reversi_search.h>
#include <games/game_layout.h>
#include <games/game_screen_fixture.h>
#include <skins/vemo_skins.h>
#include <sys/clock.h>
#include <win/queue.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "layout.h"
#include "reversi_dlg.h"

namespace {

using namespace std::chrono_literals;
using namespace vemo::flipora;
using namespace vemo::games::testing;
using flipora::Board;
using flipora::kBlack;
using flipora::kWhite;
using flipora::ReversiGame;

// The screen, made as the program makes it, with a counter of beeps and quick animations unless a
// test wants the real ones.
class ReversiScreen {
 public:
  explicit ReversiScreen(UINT frameMs = 1) {
    EXPECT_TRUE(dialog_.CreatePopup(kReversiSettings.dialogId, nullptr));
    Board().SetBeep([this] { ++beeps_; });
    Board().SetFrameTime(frameMs);
    Pump();
  }
  CReversiDlg& Dialog() { return dialog_; }
  CReversiBoardWnd& Board() { return dialog_.GetBoard(); }
  const ReversiGame& Game() { return dialog_.GetBoard().GetGame(); }
  HWND Top() const { return dialog_.m_hWnd; }
  int Beeps() const { return beeps_; }

  static POINT CellPoint(int row, int column) {  // 1..8
    const RECT cell = CellRect(row - 1, column - 1);
    return {kBoardRect.left + (cell.left + cell.right) / 2, kBoardRect.top + (cell.top + cell.bottom) / 2};
  }
  void TapSquare(int row, int column) { Tap(CellPoint(row, column)); }
  // Everything that runs has come to rest: the human's turn, or the end.
  bool Settle() {
    return PumpUntil([&] { return Board().IsHumanTurn() && !Board().IsSearching(); });
  }
  COLORREF BoardPixel(int x, int y) { return Shown(Top(), kBoardRect.left + x, kBoardRect.top + y); }

 private:
  CReversiDlg dialog_;
  int beeps_ = 0;
};

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The first legal move of the human, in index order.
int FirstMove(const Board& board) {
  flipora::MoveList list;
  return flipora::FindNextMove(board, flipora::kFirstSquare, kBlack, list) ? list[0] : 0;
}

class ReversiScreenTest : public GameScreenTest {};

TEST_F(ReversiScreenTest, RefusedMovesOnlyBeep) {
  InGame([] {
    ReversiScreen s;
    const Board start = s.Game().board;
    s.TapSquare(4, 4);  // occupied
    s.TapSquare(1, 1);  // flips nothing
    // The last pixels of the window lie beyond the eighth column.
    Tap({kBoardRect.left + 449, kBoardRect.top + 100});
    EXPECT_EQ(s.Beeps(), 3);
    EXPECT_EQ(s.Game().board, start);
    EXPECT_EQ(s.Board().GetSideToMove(), kBlack);
    EXPECT_FALSE(s.Board().IsSearching());
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"Flipora\r\nYou first!"));
  });
}

TEST_F(ReversiScreenTest, CursorFollowsTheStylusAndTheArrowsWrap) {
  InGame([] {
    ReversiScreen s;
    EXPECT_EQ(s.Board().GetCursor().x, 4);
    EXPECT_EQ(s.Board().GetCursor().y, 4);
    for (int i = 0; i < 3; ++i) Key(VK_RIGHT);
    EXPECT_EQ(s.Board().GetCursor().x, 7);
    Key(VK_RIGHT);
    EXPECT_EQ(s.Board().GetCursor().x, 0) << "Right at column 7 wraps to column 0";
    EXPECT_EQ(s.Board().GetCursor().y, 4);
    Key(VK_LEFT);
    EXPECT_EQ(s.Board().GetCursor().x, 7);
    for (int i = 0; i < 4; ++i) Key(VK_DOWN);
    EXPECT_EQ(s.Board().GetCursor().y, 0);
    Key(VK_UP);
    EXPECT_EQ(s.Board().GetCursor().y, 7);
    // The frame: one pixel inside the cell, in yellow.
    const RECT cell = CellRect(7, 7);
    EXPECT_EQ(s.BoardPixel(cell.left + 1, cell.top + 20), kCursorColour);
    vemo::win::InjectMouse(WM_MOUSEMOVE, ReversiScreen::CellPoint(3, 2));
    Pump();
    EXPECT_EQ(s.Board().GetCursor().x, 1);
    EXPECT_EQ(s.Board().GetCursor().y, 2);
    EXPECT_NE(s.BoardPixel(cell.left + 1, cell.top + 20), kCursorColour);
    // Enter plays at the cursor: (3, 4) flips (4, 4).
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_RETURN);
    EXPECT_EQ(s.Game().movesPlayed, 1);
    EXPECT_EQ(s.Game().board[34], kBlack);
    ASSERT_TRUE(s.Settle());
  });
}

// The placed disc shows at once; the flipped one turns through its eight frames, one every frame
// time, on timers; the computer's disc is played as soon as the human's animation has ended.
TEST_F(ReversiScreenTest, FlipAnimationFramesComeInOrderOnTime) {
  InGame([] {
    vemo::FakeClock clock;
    vemo::win::UseMessageClock(&clock);
    {
      ReversiScreen s(kFrameMs);
      std::vector<CReversiBoardWnd::FrameRecord> log;
      s.Board().SetFrameLog(&log);
      const DWORD start = GetTickCount();
      s.TapSquare(3, 4);
      EXPECT_EQ(s.Game().board[34], kBlack);
      EXPECT_TRUE(s.Board().IsAnimating());
      // The placed disc is on the screen already, the flipped one shows its first frame.
      const RECT placed = CellRect(2, 3);
      const RECT black = CellRect(3, 4);  // (4, 5), black from the start
      EXPECT_EQ(s.BoardPixel(placed.left + 28, placed.top + 28), s.BoardPixel(black.left + 28, black.top + 28));
      EXPECT_NE(s.BoardPixel(placed.left + 28, placed.top + 28), kBoardGreen);
      // While a disc turns, the rest of the board is painted as it stands.
      s.Board().Invalidate(FALSE);
      Pump();
      const RECT other = CellRect(4, 3);
      EXPECT_NE(s.BoardPixel(other.left + 28, other.top + 28), kBoardGreen) << "the white disc on (5, 4) shows";
      // The computer's search ends long before the animation; its move waits for it.
      PumpUntil([&] { return !s.Board().IsSearching(); });
      EXPECT_EQ(s.Game().movesPlayed, 1);
      for (int step = 1; step <= 8; ++step) {
        clock.Advance(kFrameMs);
        PumpFor(5ms);
        if (step < 8) {
          EXPECT_EQ(s.Game().movesPlayed, 1) << step;
        }
      }
      // 400 ms on: the human's disc has turned and the computer's disc is down.
      EXPECT_EQ(s.Game().movesPlayed, 2);
      ASSERT_GE(log.size(), 9u);
      for (int frame = 0; frame < 8; ++frame) {
        EXPECT_EQ(log[frame].square, 44);
        EXPECT_EQ(log[frame].frame, frame);
        EXPECT_EQ(log[frame].tick - start, static_cast<DWORD>(frame * kFrameMs));
      }
      // The computer's flip turns white: frames 7 down to 0.
      EXPECT_EQ(log[8].frame, 7);
      EXPECT_EQ(log[8].tick - start, 8 * kFrameMs);
      for (int step = 0; step < 8; ++step) {
        clock.Advance(kFrameMs);
        PumpFor(2ms);
      }
      ASSERT_EQ(log.size(), 16u);
      for (int frame = 0; frame < 8; ++frame) EXPECT_EQ(log[8 + frame].frame, 7 - frame);
      EXPECT_TRUE(s.Board().IsHumanTurn());
      s.Board().SetFrameLog(nullptr);
    }
    vemo::win::UseMessageClock(nullptr);
  });
}

TEST_F(ReversiScreenTest, InputDuringTheComputersTurnIsHeldAndHandledInOrder) {
  InGame([] {
    ReversiScreen s(20);
    s.TapSquare(3, 4);
    ASSERT_FALSE(s.Board().IsHumanTurn());
    // A cursor step, a tap and Enter made while the disc turns and the computer moves.
    Key(VK_LEFT);
    ReversiGame after = s.Game();
    const uint16_t reply = flipora::FindComputerMove(after);
    flipora::ApplyComputerMove(after, reply);
    const int next = FirstMove(after.board);
    ASSERT_NE(next, 0);
    s.TapSquare(next / 10, next % 10);
    EXPECT_EQ(s.Board().HeldInputCount(), 2u);
    EXPECT_EQ(s.Game().movesPlayed, 1);
    // Once the computer's disc is down, the held step and tap are handled: the human's second move.
    ASSERT_TRUE(PumpUntil([&] { return s.Game().movesPlayed >= 3; }));
    EXPECT_EQ(s.Game().history[1], reply);
    EXPECT_EQ(s.Game().history[2], next);
    EXPECT_EQ(s.Board().GetCursor().x, 3);
    EXPECT_EQ(s.Beeps(), 0);
    ASSERT_TRUE(s.Settle());
  });
}

TEST_F(ReversiScreenTest, NewStopsEverythingAndTheStaleMoveNeverLands) {
  InGame([] {
    ReversiScreen s(50);
    Key('3');
    EXPECT_EQ(s.Dialog().GetLevel(), 2);
    s.TapSquare(3, 4);
    Key(VK_RIGHT);  // held
    Key('0');
    EXPECT_FALSE(s.Board().IsSearching());
    EXPECT_FALSE(s.Board().IsAnimating());
    EXPECT_EQ(s.Board().HeldInputCount(), 0u);
    PumpFor(300ms);
    ReversiGame fresh;
    flipora::InitBoard(fresh);
    EXPECT_EQ(s.Game().board, fresh.board);
    EXPECT_EQ(s.Game().movesPlayed, 0);
    EXPECT_TRUE(s.Board().IsHumanTurn());
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"Flipora\r\nYou first!"));
    EXPECT_EQ(s.Board().GetCursor().x, 4) << "the held step went with New";
  });
}

TEST_F(ReversiScreenTest, LevelKeysChooseTheNextSearch) {
  InGame([] {
    ReversiScreen s;
    Key('3');
    EXPECT_EQ(s.Dialog().GetLevel(), 2);
    EXPECT_EQ(s.Game().level, 2);
    const RECT hard = kReversiSettings.radios[2];
    const int side = hard.bottom - hard.top;
    Pump();
    EXPECT_EQ(Shown(s.Top(), hard.left + side / 2, hard.top + side / 2), RGB(0, 0x80, 0));
    s.TapSquare(3, 4);
    ReversiGame expected = s.Game();
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.Game().history[1], flipora::FindComputerMove(expected));
    Tap(Middle(kReversiSettings.radios[0]));
    EXPECT_EQ(s.Game().level, 0);
  });
}

// A position of a game at Easy, found by playing the engine against a human who plays the n-th of
// its moves, where the human's move `move` is answered with `result`.
struct Scenario {
  ReversiGame before;
  int move = 0;
};
std::optional<Scenario> FindScenario(int wanted) {
  for (int seed = 0; seed < 2000; ++seed) {
    ReversiGame game;
    flipora::InitBoard(game);
    game.level = 0;
    for (int turn = 0; turn < 64; ++turn) {
      std::vector<int> moves;
      flipora::MoveList list;
      for (int at = flipora::kFirstSquare; flipora::FindNextMove(game.board, at, kBlack, list); at = list[0] + 1) {
        moves.push_back(list[0]);
      }
      if (moves.empty()) break;
      const Scenario scenario{game, moves[static_cast<size_t>(seed * 7 + turn) % moves.size()]};
      flipora::PlayMove(game, scenario.move, kBlack);
      int result = flipora::ApplyComputerMove(game, flipora::FindComputerMove(game));
      if (result == wanted) return scenario;
      while (result == flipora::kHumanMustPass)
        result = flipora::ApplyComputerMove(game, flipora::FindComputerMove(game));
      if (result >= flipora::kResultComputerWins) break;
    }
  }
  return std::nullopt;
}

// The human must pass: the status says so and the computer moves again a second later, as often as
// needed; Undo then takes all of it back with the right colours.
TEST_F(ReversiScreenTest, HumanPassesAndTheComputerMovesAgainASecondLater) {
  InGame([] {
    const auto scenario = FindScenario(flipora::kHumanMustPass);
    ASSERT_TRUE(scenario.has_value());
    ReversiScreen s;
    s.Board().SetGame(scenario->before);
    const int before = scenario->before.movesPlayed;
    const auto tapped = std::chrono::steady_clock::now();
    s.TapSquare(scenario->move / 10, scenario->move % 10);
    ASSERT_TRUE(PumpUntil([&] { return s.Dialog().GetStatusId() == kTextHumanPassed; }, 5s));
    ASSERT_TRUE(PumpUntil([&] { return s.Game().movesPlayed >= before + 3 || s.Game().gameOver; }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - tapped, 1000ms) << "the second move waits a second";
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.Game().historyColour[before], kBlack);
    EXPECT_EQ(s.Game().historyColour[before + 1], kWhite);
    EXPECT_EQ(s.Game().historyColour[before + 2], kWhite);
    SaveShot(s.Top(), "flipora_pass");
    if (s.Game().gameOver) return;
    Key(VK_BACK);
    EXPECT_EQ(s.Game().movesPlayed, before);
    EXPECT_EQ(s.Game().board, scenario->before.board);
    EXPECT_TRUE(s.Board().IsHumanTurn());
  });
}

TEST_F(ReversiScreenTest, ComputerPassesAndTheHumanMovesAgain) {
  InGame([] {
    const auto scenario = FindScenario(flipora::kComputerPassed);
    ASSERT_TRUE(scenario.has_value());
    ReversiScreen s;
    s.Board().SetGame(scenario->before);
    const int before = scenario->before.movesPlayed;
    s.TapSquare(scenario->move / 10, scenario->move % 10);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.Dialog().GetStatusId(), kTextComputerPassed);
    EXPECT_EQ(s.Game().movesPlayed, before + 1);
    // The human moves again; Undo after that takes back only the human's own move each time.
    const int next = FirstMove(s.Game().board);
    ASSERT_NE(next, 0);
    s.TapSquare(next / 10, next % 10);
    ASSERT_TRUE(s.Settle());
    const int played = s.Game().movesPlayed;
    ASSERT_GE(played, before + 2);
    if (s.Game().gameOver) return;
    // Back to before the human's last move: the computer's replies after it, and the move.
    int expected = played;
    while (s.Game().historyColour[expected - 1] == kWhite) --expected;
    --expected;
    EXPECT_GE(expected, before + 1);
    const ReversiGame beforeUndo = s.Game();
    Key(VK_BACK);
    EXPECT_EQ(s.Game().movesPlayed, expected);
    for (int i = 0; i < expected; ++i) {
      EXPECT_EQ(s.Game().history[i], beforeUndo.history[i]);
      EXPECT_EQ(s.Game().historyColour[i], beforeUndo.historyColour[i]);
    }
    EXPECT_EQ(s.Game().historyColour[before], kBlack);
    EXPECT_TRUE(s.Board().IsHumanTurn());
  });
}

// Each way a game can end shows its own text once the computer's discs have turned.
TEST_F(ReversiScreenTest, EachEndShowsItsText) {
  InGame([] {
    struct Case {
      int result;
      int text;
    } const cases[] = {
        {flipora::kResultComputerWins, kTextComputerWins},
        {flipora::kResultHumanWins, kTextHumanWins},
        {flipora::kResultDraw, kTextDraw},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.result);
      const auto scenario = FindScenario(c.result);
      ASSERT_TRUE(scenario.has_value()) << "no game at Easy ends that way";
      ReversiScreen s;
      s.Board().SetGame(scenario->before);
      s.TapSquare(scenario->move / 10, scenario->move % 10);
      ASSERT_TRUE(s.Settle());
      EXPECT_EQ(s.Dialog().GetStatusId(), c.text);
      EXPECT_TRUE(s.Game().gameOver);
      s.Dialog().DestroyWindow();
    }
  });
}

TEST_F(ReversiScreenTest, AFullGameThroughTaps) {
  InGame([] {
    ReversiScreen s;
    std::vector<CReversiBoardWnd::FrameRecord> log;
    s.Board().SetFrameLog(&log);
    ReversiGame mirror;
    flipora::InitBoard(mirror);
    mirror.level = 1;
    int expectedResult = 0;
    for (int turn = 0; turn < 80 && !expectedResult; ++turn) {
      const int square = FirstMove(mirror.board);
      ASSERT_NE(square, 0) << "the human always has a move when it is the human's turn";
      // The discs must turn in the order of the move list.
      flipora::MoveList list;
      const int n = flipora::FindNextMove(mirror.board, square, kBlack, list);
      log.clear();
      s.TapSquare(square / 10, square % 10);
      ASSERT_EQ(flipora::PlayMove(mirror, square, kBlack), 1);
      ASSERT_TRUE(PumpUntil([&] { return log.size() >= static_cast<size_t>(8 * (n - 1)); }));
      for (int i = 1; i < n; ++i) EXPECT_EQ(log[static_cast<size_t>(8 * (i - 1))].square, list[i]);
      // The computer plays until the human can move or the game ends.
      for (;;) {
        const uint16_t reply = flipora::FindComputerMove(mirror);
        const int result = flipora::ApplyComputerMove(mirror, reply);
        if (result == flipora::kHumanMustPass) continue;
        if (result >= flipora::kResultComputerWins) expectedResult = result;
        break;
      }
      ASSERT_TRUE(s.Settle());
      ASSERT_EQ(s.Game().board, mirror.board) << "turn " << turn;
      ASSERT_EQ(s.Game().movesPlayed, mirror.movesPlayed);
    }
    ASSERT_NE(expectedResult, 0);
    const int text = expectedResult == flipora::kResultComputerWins ? kTextComputerWins
                     : expectedResult == flipora::kResultHumanWins  ? kTextHumanWins
                                                                    : kTextDraw;
    EXPECT_EQ(s.Dialog().GetStatusId(), text);
    EXPECT_TRUE(s.Game().gameOver);
    SaveShot(s.Top(), "flipora_end");
    // After the end a tap beeps and Undo leaves the board and the text as they are.
    const int beeps = s.Beeps();
    s.TapSquare(1, 1);
    EXPECT_EQ(s.Beeps(), beeps + 1);
    const Board end = s.Game().board;
    Key(VK_BACK);
    EXPECT_EQ(s.Game().board, end);
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"Game Over! Play Again!"));
    s.Board().SetFrameLog(nullptr);
  });
}

TEST_F(ReversiScreenTest, UndoTakesTheHumansMoveAndTheRepliesBack) {
  InGame([] {
    ReversiScreen s;
    Key(VK_BACK);  // nothing played: only the score
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"Defier: 2\r\nCPU: 2"));
    s.TapSquare(3, 4);
    ASSERT_TRUE(s.Settle());
    const Board afterOne = s.Game().board;
    const int second = FirstMove(afterOne);
    s.TapSquare(second / 10, second % 10);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.Game().movesPlayed, 4);
    Tap(Middle(vemo::games::kUndoRect));
    EXPECT_EQ(s.Game().movesPlayed, 2);
    EXPECT_EQ(s.Game().board, afterOne);
    EXPECT_TRUE(s.Board().IsHumanTurn());
    uint16_t white = 0, black = 0;
    flipora::CountDiscs(afterOne, white, black);
    CString score;
    score.Format(L"Defier:%2d\r\nCPU:%2d", black, white);
    EXPECT_EQ(s.Dialog().GetStatusText(), score);
    SaveShot(s.Top(), "flipora_undo");
  });
}

// A language switch shows the status in the new language at once, the start text and the score
// alike, in every language the system has (only Chinese has texts of its own).
TEST_F(ReversiScreenTest, ALanguageSwitchShowsTheStatusAgainInEveryLanguage) {
  InGame([] {
    ReversiScreen s;
    const auto switchTo = [&](int language) {
      CVemoSkins::SetLanguage(static_cast<VEMO_LANG>(language));
      s.Dialog().SendMessage(WM_CORE_COMMAND, CORE_CMD_SKIN_CHANGED, 0);
      Pump();
    };
    switchTo(VEMO_LANG_CHINESE);
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"黑白翻转棋\r\n你先下!"));
    switchTo(VEMO_LANG_ENGLISH);
    EXPECT_EQ(s.Dialog().GetStatusText(), CString(L"Flipora\r\nYou first!"));
    s.TapSquare(3, 4);
    ASSERT_TRUE(s.Settle());
    uint16_t white = 0, black = 0;
    flipora::CountDiscs(s.Game().board, white, black);
    for (int language = 0; language < VEMO_LANG_COUNT; ++language) {
      switchTo(language);
      CString score;
      score.Format(language == VEMO_LANG_CHINESE ? L"挑战者:%2d\r\n电  脑:%2d" : L"Defier:%2d\r\nCPU:%2d", black,
                   white);
      EXPECT_EQ(s.Dialog().GetStatusText(), score) << "language " << language;
      if (language <= VEMO_LANG_CHINESE) SaveShot(s.Top(), "flipora_score_lang" + std::to_string(language));
    }
    switchTo(VEMO_LANG_ENGLISH);
  });
}

}  // namespace
