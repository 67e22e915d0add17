// Hanbora's screen on the headless display: a tap to its cells presented (a selection, a move)
// beside one full-board repaint; the computer's reply at Hard in the program against the engine's
// own time for the same search; New during a Hard search to the start position shown.
#include <benchmark/benchmark.h>
#include <games/game_bench_session.h>
#include <games/game_layout.h>
#include <games/game_screen_fixture.h>
#include <hanbora/chess_engine.h>
#include <win/headless.h>

#include <chrono>
#include <memory>

#include "chess_dlg.h"
#include "layout.h"

namespace {

using namespace vemo::hanbora;
using namespace vemo::games::testing;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

POINT OnScreen(int x, int y) {
  const POINT c = SquareCentre(x, y);
  return {kBoardRect.left + c.x, kBoardRect.top + c.y};
}
POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// One screen for the whole program: the window core binds a process to its first session.
struct Screen {
  BenchSession session;
  CChessDlg dialog;
  Screen() {
    dialog.CreatePopup(kChessSettings.dialogId, nullptr);
    Pump();
  }
  CChessBoardWnd& Board() { return dialog.GetBoard(); }
  void New() {
    Tap(Middle(vemo::games::kNewRect));
    Pump();
  }
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

// A tap that selects a piece: the tap handled, its squares redrawn and presented.
void BM_ChessSelectTap(benchmark::State& state) {
  Screen& s = TheScreen();
  s.New();
  int turn = 0;
  for (auto _ : state) {
    Tap(OnScreen(turn++ % 2 ? 8 : 2, 8));
  }
  state.counters["selected"] = s.Board().GetGame().GetSelected();
}
BENCHMARK(BM_ChessSelectTap)->Unit(benchmark::kMillisecond);

// A tap that moves the selected cannon: its squares, the marks and the status presented. The
// computer's search starts on its worker meanwhile and is stopped outside the timing.
void BM_ChessMoveTap(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    state.PauseTiming();
    s.New();
    Tap(OnScreen(2, 8));
    state.ResumeTiming();
    Tap(OnScreen(5, 8));
    state.PauseTiming();
    s.New();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChessMoveTap)->Unit(benchmark::kMillisecond);

// New on the start position: the board draws only the squares that changed, here none.
void BM_ChessFullRepaint(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.Board().NewGame();
    Pump();
  }
}
BENCHMARK(BM_ChessFullRepaint)->Unit(benchmark::kMillisecond);

// Every square drawn again and the whole board presented.
void BM_ChessRedrawAll(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.Board().RedrawAll();
    Pump();
  }
}
BENCHMARK(BM_ChessRedrawAll)->Unit(benchmark::kMillisecond);

// The program's reply at Hard over a fixed line of play (the human's moves chosen by the engine at
// Easy), from the tap to the reply on the board, against the engine's own time for the same search.
void BM_ChessReplyAtHard(benchmark::State& state) {
  Screen& s = TheScreen();
  std::vector<double> replies;
  std::vector<double> engines;
  for (auto _ : state) {
    s.New();
    Tap(Middle(kChessSettings.radios[2]));
    for (int move = 0; move < 8 && !s.Board().GetGame().IsGameOver(); ++move) {
      const CChessGame& game = s.Board().GetGame();
      CChessEngine human;
      human.SetLevel(1);
      int piece = CHESS_NO_PIECE;
      CHESS_SQUARE to;
      if (!human.FindBestMove(game.GetBoard(), game.GetPieces(), CHESS_SIDE_RED, piece, to)) break;
      CChessGame after = game;
      after.MakeMove(piece, to.x, to.y);
      const auto engineStart = Clock::now();
      CChessEngine computer;
      computer.SetLevel(3);
      int reply = CHESS_NO_PIECE;
      CHESS_SQUARE replyTo;
      computer.FindBestMove(after.GetBoard(), after.GetPieces(), CHESS_SIDE_BLACK, reply, replyTo);
      engines.push_back(Ms(Clock::now() - engineStart));

      const CHESS_SQUARE from = game.GetPieces()[piece];
      Tap(OnScreen(from.x, from.y));
      const auto tapped = Clock::now();
      Tap(OnScreen(to.x, to.y));
      PumpUntil([&] { return s.Board().GetGame().GetSideToMove() == CHESS_SIDE_RED && !s.Board().IsThinking(); });
      replies.push_back(Ms(Clock::now() - tapped));
    }
  }
  state.counters["reply_ms_median"] = Median(replies);
  state.counters["engine_ms_median"] = Median(engines);
  std::vector<double> overhead;
  for (size_t i = 0; i < replies.size(); ++i) overhead.push_back(replies[i] - engines[i]);
  state.counters["overhead_ms_median"] = Median(overhead);
  Tap(Middle(kChessSettings.radios[1]));
}
BENCHMARK(BM_ChessReplyAtHard)->Unit(benchmark::kMillisecond)->Iterations(3);

// New while the computer searches at Hard: from the tap to the start position on the screen.
void BM_ChessNewDuringHardSearch(benchmark::State& state) {
  Screen& s = TheScreen();
  s.New();
  Tap(Middle(kChessSettings.radios[2]));
  auto* display = vemo::win::CurrentHeadless();
  const POINT cannon = OnScreen(2, 8);
  for (auto _ : state) {
    state.PauseTiming();
    Tap(OnScreen(2, 8));
    Tap(OnScreen(5, 8));
    const std::uint32_t moved = display->Pixel(s.dialog, cannon.x + 15, cannon.y);
    state.ResumeTiming();
    Tap(Middle(vemo::games::kNewRect));
    PumpUntil([&] { return display->Pixel(s.dialog, cannon.x + 15, cannon.y) != moved; });
  }
  Tap(Middle(kChessSettings.radios[1]));
}
BENCHMARK(BM_ChessNewDuringHardSearch)->Unit(benchmark::kMillisecond);

}  // namespace
