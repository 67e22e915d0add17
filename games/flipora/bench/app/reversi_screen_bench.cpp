// Flipora's screen on the headless display: a tap to its placed disc presented beside one
// full-board repaint; the computer's disc after the human's animation, with the real frame time,
// over a fixed line of play at Hard; New during a Hard search to the start position shown.
#include <benchmark/benchmark.h>
#include <flipora/board_text.h>
#include <flipora/reversi_search.h>
#include <games/game_bench_session.h>
#include <games/game_layout.h>
#include <games/game_screen_fixture.h>
#include <win/headless.h>
#include <win/input.h>

#include <chrono>
#include <vector>

#include "layout.h"
#include "reversi_dlg.h"

namespace {

using namespace vemo::flipora;
using namespace vemo::games::testing;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

POINT CellCentre(int row, int column) {  // 1..8
  const RECT cell = CellRect(row - 1, column - 1);
  return {kBoardRect.left + (cell.left + cell.right) / 2, kBoardRect.top + (cell.top + cell.bottom) / 2};
}
POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

int FirstMove(const flipora::Board& board) {
  flipora::MoveList list;
  return flipora::FindNextMove(board, flipora::kFirstSquare, flipora::kBlack, list) ? list[0] : 0;
}

struct Screen {
  BenchSession session;
  CReversiDlg dialog;
  Screen() {
    dialog.CreatePopup(kReversiSettings.dialogId, nullptr);
    dialog.GetBoard().SetBeep([] {});
    Pump();
  }
  CReversiBoardWnd& Board() { return dialog.GetBoard(); }
  void New() {
    Board().NewGame();
    Pump();
  }
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

// Hands the board window's own messages over: the tap, and the paint that presents its cells.
void PumpBoard(HWND board) {
  MSG msg;
  while (PeekMessage(&msg, board, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// The human's tap: the placed disc drawn and presented (its flip then turns on timers). With the
// whole screen, the status's thinking text is laid out and presented as well.
void PlaceTap(benchmark::State& state, bool wholeScreen) {
  Screen& s = TheScreen();
  auto* display = vemo::win::CurrentHeadless();
  const POINT at = CellCentre(3, 4);
  for (auto _ : state) {
    state.PauseTiming();
    s.New();
    const std::uint32_t empty = display->Pixel(s.dialog, at.x, at.y);
    state.ResumeTiming();
    vemo::win::InjectMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    vemo::win::InjectMouse(WM_LBUTTONUP, at, 0);
    if (wholeScreen) {
      Pump();
    } else {
      PumpBoard(s.Board());
    }
    if (display->Pixel(s.dialog, at.x, at.y) == empty) state.SkipWithError("the disc was not presented");
    state.PauseTiming();
    Pump();
    state.ResumeTiming();
  }
  s.New();
}
void BM_ReversiPlaceTap(benchmark::State& state) { PlaceTap(state, false); }
void BM_ReversiPlaceTapWholeScreen(benchmark::State& state) { PlaceTap(state, true); }
BENCHMARK(BM_ReversiPlaceTap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReversiPlaceTapWholeScreen)->Unit(benchmark::kMillisecond);

void BM_ReversiFullRepaint(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) s.New();
}
BENCHMARK(BM_ReversiFullRepaint)->Unit(benchmark::kMillisecond);

// With the real 50 ms frames, over a fixed line of play at Hard (the human plays its first legal
// move): how long after the human's last frame the computer's disc is down, and how long the
// engine's search took.
void BM_ReversiReplyAfterAnimation(benchmark::State& state) {
  Screen& s = TheScreen();
  s.Board().SetFrameTime(kFrameMs);
  std::vector<double> after;
  std::vector<double> searches;
  for (auto _ : state) {
    s.New();
    s.Board().SetLevel(2);
    for (int move = 0; move < 12 && !s.Board().GetGame().gameOver; ++move) {
      const int square = FirstMove(s.Board().GetGame().board);
      if (square == 0) break;
      flipora::ReversiGame copy = s.Board().GetGame();
      flipora::MoveList list;
      const int discs = flipora::FindNextMove(copy.board, square, flipora::kBlack, list);
      flipora::PlayMove(copy, square, flipora::kBlack);
      const auto searchStart = Clock::now();
      flipora::FindComputerMove(copy);
      const double search = Ms(Clock::now() - searchStart);
      const int played = s.Board().GetGame().movesPlayed;
      const auto tapped = Clock::now();
      Tap(CellCentre(square / 10, square % 10));
      PumpUntil([&] { return s.Board().GetGame().movesPlayed > played + 1 || s.Board().GetGame().gameOver; });
      const double animation = (discs - 1) * 8.0 * kFrameMs;
      if (search < animation) {
        searches.push_back(search);
        after.push_back(Ms(Clock::now() - tapped) - animation);
      }
      PumpUntil([&] { return s.Board().IsHumanTurn() && !s.Board().IsSearching(); });
    }
  }
  state.counters["disc_after_animation_ms_median"] = Median(after);
  state.counters["search_ms_median"] = Median(searches);
  state.counters["moves"] = static_cast<double>(after.size());
  s.Board().SetFrameTime(1);
  s.Board().SetLevel(1);
}
BENCHMARK(BM_ReversiReplyAfterAnimation)->Unit(benchmark::kMillisecond)->Iterations(1);

// New while the computer searches at Hard on one of the heaviest positions met in play.
void BM_ReversiNewDuringHardSearch(benchmark::State& state) {
  Screen& s = TheScreen();
  flipora::ReversiGame heavy;
  flipora::InitBoard(heavy);
  flipora::ParseBoardText(
      "---OOOO-"
      "--XXOO--"
      "-XXXOOXX"
      "-XXOXOX-"
      "XXXXOXX-"
      "-XXXXX--"
      "--X-XX--"
      "--------",
      heavy.board);
  heavy.movesPlayed = 30;
  heavy.level = 2;
  auto* display = vemo::win::CurrentHeadless();
  const POINT centre = CellCentre(1, 4);  // white in that position, empty at the start
  int searching = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Board().SetGame(heavy);
    Pump();
    const int square = FirstMove(heavy.board);
    Tap(CellCentre(square / 10, square % 10));
    const std::uint32_t before = display->Pixel(s.dialog, centre.x, centre.y);
    searching += s.Board().IsSearching() ? 1 : 0;
    ++runs;
    state.ResumeTiming();
    Tap(Middle(vemo::games::kNewRect));
    PumpUntil([&] { return display->Pixel(s.dialog, centre.x, centre.y) != before; }, std::chrono::milliseconds(1000));
  }
  state.counters["share_searching"] = runs ? static_cast<double>(searching) / runs : 0;
  s.New();
}
BENCHMARK(BM_ReversiNewDuringHardSearch)->Unit(benchmark::kMillisecond);

}  // namespace
