// Speed of the chess engine: time per computer move and search nodes per second for each level,
// over fixed opening and middle-game positions and over a self-play sequence.
#include <hanbora/chess_engine.h>
#include <hanbora/chess_game.h>
#include <hanbora/chess_notation.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

// A digit stands for that many empty squares, so the rank 1c5c1 is 1 + 1 + 5 + 1 + 1 = 9 files.
// The last letter is the side to move; two of the set-ups appear once for each side.
const char* const kPositions[] = {
    "rheakaehr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RHEAKAEHR r",
    "rheakae1r/9/1c4hc1/p1p1p1p1p/9/9/P1P1P1P1P/1C4H1C/9/RHEAKAE1R b",
    "2eakaer1/9/rch3hc1/p1p1p1p1p/9/1C7/P1P1P1P1P/6H1C/9/RHEAKAER1 r",
    "3akaer1/4h4/e5h2/p1p1p1p1p/1c7/6P2/P1P1P3P/H5H1C/7c1/R1EAKAER1 r",
    "r1eakaehr/9/1ch4c1/p1p1p1p1p/9/9/P1P1P1P1P/1CH3HC1/9/R1EAKAE1R b",
    "1reakae1r/9/c1h3hc1/p1p1p1p1p/9/9/P1P1P1P1P/2C3HC1/4H4/R1EAKAE1R r",
    "3akaer1/4h4/e5hc1/p1p1p1p1p/9/9/P1P1P1P1P/6H1c/4H4/R1EAKAER1 r",
    "1re1kae1r/4a4/c1h3h1c/2C1p1p1p/9/p3C4/P1P1P1P1P/6H2/4H4/R1EAKAER1 r",
    "2eakae2/4h4/6h2/p3p1p1p/1cp6/6P2/P1P1P3P/8C/2H3R2/2EAKAE2 r",
    "2eakae2/4h4/6h2/p3p1p1p/1cp6/6P2/P1P1P3P/8C/2H3R2/2EAKAE2 b",
    "1rek1aerc/4a4/c1h3hR1/4p1C1p/9/2C6/PpP1P1P1P/2R3H2/4H4/2EAKAE2 r",
    "1rek1aerc/4a4/c1h3hR1/4p1C1p/9/2C6/PpP1P1P1P/2R3H2/4H4/2EAKAE2 b",
    "3akaeh1/4h4/e8/p1p1p1p1p/9/6P2/P1P1P3P/6H1E/4c4/1REAKA3 r",
    "1re1ka2c/4a4/c3e4/3CR3p/9/2C3P2/P1P1P3P/1p4H2/4Hr3/2EAKAE2 r",
    "2eakae2/4h4/6h2/4p1p1p/p1p6/5CP2/P1P1P1R1P/4H4/9/c1EAKAE2 r",
    "2eakae2/4h4/5Ch2/4p1p1p/p1p6/6P2/P1P1P1R1P/4H4/9/c1EAKAE2 r",
};

struct BenchPosition {
  CHESS_BOARD board;
  CHESS_PIECES pieces;
  int side;
};

// The strings are parsed once, on the first call, and the list is reused by later calls. One that
// fails to parse is left out, so the move counts follow the list and not kPositions.
const std::vector<BenchPosition>& Positions() {
  static const std::vector<BenchPosition> positions = [] {
    std::vector<BenchPosition> list;
    for (const char* text : kPositions) {
      CHESS_POSITION parsed;
      if (!ParseChessPosition(text, parsed)) continue;
      BenchPosition p;
      p.pieces = parsed.pieces;
      p.side = parsed.side;
      // The board is derived from the piece list, because the engine reads both and they must
      // describe the same position.
      RebuildChessBoard(p.pieces, p.board);
      list.push_back(p);
    }
    return list;
  }();
  return positions;
}

using Clock = std::chrono::steady_clock;

// With 1,200,000 nodes and 40 moves in 2 seconds this gives 600,000 nodes per second, 30,000 nodes
// and 50 ms per move. The time is what the callers measured around the searches alone, not the
// benchmark's own.
void ReportPerMove(benchmark::State& state, std::uint64_t nodes, std::int64_t moves, Clock::duration searching) {
  const double seconds = std::chrono::duration<double>(searching).count();
  state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes) / seconds);
  state.counters["nodes_per_move"] = benchmark::Counter(static_cast<double>(nodes) / static_cast<double>(moves));
  state.counters["ms_per_move"] = benchmark::Counter(1000.0 * seconds / static_cast<double>(moves));
}

// One iteration searches every fixed position once.
void BM_ChessPositions(benchmark::State& state) {
  CChessEngine engine;
  engine.SetLevel(static_cast<int>(state.range(0)));
  std::uint64_t nodes = 0;
  std::int64_t moves = 0;
  Clock::duration searching{};
  for (auto _ : state) {
    for (const BenchPosition& p : Positions()) {
      int piece = CHESS_NO_PIECE;
      CHESS_SQUARE to;
      const auto start = Clock::now();
      benchmark::DoNotOptimize(engine.FindBestMove(p.board, p.pieces, p.side, piece, to));
      searching += Clock::now() - start;
      // FindBestMove sets the node count back to 0 when it starts, so it is added up after each
      // search.
      nodes += engine.GetNodeCount();
      ++moves;
    }
  }
  ReportPerMove(state, nodes, moves, searching);
}
BENCHMARK(BM_ChessPositions)->ArgName("level")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// One iteration plays the engine against itself for 16 moves from the starting position.
void BM_ChessSelfPlay(benchmark::State& state) {
  CChessEngine engine;
  engine.SetLevel(static_cast<int>(state.range(0)));
  std::uint64_t nodes = 0;
  std::int64_t moves = 0;
  Clock::duration searching{};
  for (auto _ : state) {
    // Each iteration starts a new game, and as the engine makes no random choices, it plays the
    // same moves again. Both sides share one engine and level.
    CChessGame game;
    for (int n = 0; n < 16 && !game.IsGameOver(); ++n) {
      int piece = CHESS_NO_PIECE;
      CHESS_SQUARE to;
      const auto start = Clock::now();
      const int found = engine.FindBestMove(game.GetBoard(), game.GetPieces(), game.GetSideToMove(), piece, to);
      searching += Clock::now() - start;
      if (!found) break;
      nodes += engine.GetNodeCount();
      ++moves;
      game.MakeMove(piece, to.x, to.y);
    }
  }
  ReportPerMove(state, nodes, moves, searching);
}
BENCHMARK(BM_ChessSelfPlay)->ArgName("level")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The leaf evaluation alone, on the fixed positions.
void BM_ChessEvaluate(benchmark::State& state) {
  CChessEngine engine;
  std::int64_t count = 0;
  for (auto _ : state) {
    for (const BenchPosition& p : Positions()) {
      // Evaluate returns early where the side to move already reaches the enemy king, so such a
      // position would cost less than the rest.
      benchmark::DoNotOptimize(engine.Evaluate(p.board, p.pieces, p.side));
      ++count;
    }
  }
  // The count covers positions, not iterations, so the rate shown is evaluations per second.
  state.SetItemsProcessed(count);
}
BENCHMARK(BM_ChessEvaluate);

}  // namespace
