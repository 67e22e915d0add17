// Speed of the computer's search: nodes per second and time per move, per level, on the fixed
// positions of the golden tests and in self-play. The plain byte-board search is measured beside it.
#include "reference_search.h"

#include <flipora/board_text.h>
#include <flipora/reversi_search.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace flipora {
namespace {

struct Expected {
  int square;
  int score;
  uint64_t nodes;
};

struct GoldenCase {
  const char* name;
  const char* board;
  Expected byLevel[3];
};

const GoldenCase kGolden[] = {
#include "golden_positions.inc"
};

struct Fixture {
  std::string name;
  Board board;
  int movesPlayed;
};

// The heavy positions are the two largest searches met in 300 games of Hard against random play; they
// are kept apart so that the ordinary figures stay readable.
enum class Phase { Opening, Middle, End, Heavy };

std::vector<Fixture> Fixtures(Phase phase) {
  std::vector<Fixture> fixtures;
  for (const GoldenCase& c : kGolden) {
    Fixture f{c.name, {}, 0};
    ParseBoardText(c.board, f.board);
    uint16_t white = 0;
    uint16_t black = 0;
    CountDiscs(f.board, white, black);
    f.movesPlayed = white + black - 4;
    Phase p = Phase::Middle;
    if (f.name.rfind("heavy", 0) == 0)
      p = Phase::Heavy;
    else if (f.movesPlayed <= 10)
      p = Phase::Opening;
    else if (f.movesPlayed >= kEndgameFromMove)
      p = Phase::End;
    if (p == phase) fixtures.push_back(f);
  }
  return fixtures;
}

using SearchFn = void (*)(SearchState&, SearchNode&, const SearchNode*, uint8_t);

// One iteration searches every fixture of the phase once, as the computer (white) to move.
void SearchFixtures(benchmark::State& state, Phase phase, SearchFn midgame, SearchFn endgame) {
  const int level = static_cast<int>(state.range(0));
  const std::vector<Fixture> fixtures = Fixtures(phase);
  uint64_t nodes = 0;
  double totalMs = 0;
  double slowestMs = 0;
  for (auto _ : state) {
    for (const Fixture& f : fixtures) {
      const auto begin = std::chrono::steady_clock::now();
      SearchState search;
      search.computerColour = kWhite;
      SearchNode root;
      root.board = f.board;
      if (phase == Phase::End) {
        endgame(search, root, nullptr, kWhite);
      } else {
        search.depthLimit = DepthLimit(level, f.movesPlayed);
        midgame(search, root, nullptr, kWhite);
      }
      benchmark::DoNotOptimize(root.bestSquare);
      nodes += search.nodes;
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      totalMs += ms;
      slowestMs = std::max(slowestMs, ms);
    }
  }
  const double moves = static_cast<double>(state.iterations() * fixtures.size());
  state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["nodes_per_move"] = static_cast<double>(nodes) / moves;
  state.counters["ms_per_move"] = totalMs / moves;
  state.counters["slowest_ms"] = slowestMs;
}

void BM_OpeningSearch(benchmark::State& state) { SearchFixtures(state, Phase::Opening, SearchMidgame, SearchEndgame); }
void BM_MidgameSearch(benchmark::State& state) { SearchFixtures(state, Phase::Middle, SearchMidgame, SearchEndgame); }
void BM_EndgameSearch(benchmark::State& state) { SearchFixtures(state, Phase::End, SearchMidgame, SearchEndgame); }
void BM_HeavySearch(benchmark::State& state) { SearchFixtures(state, Phase::Heavy, SearchMidgame, SearchEndgame); }
void BM_PlainMidgameSearch(benchmark::State& state) {
  SearchFixtures(state, Phase::Middle, reference::ReferenceMidgame, reference::ReferenceEndgame);
}
void BM_PlainEndgameSearch(benchmark::State& state) {
  SearchFixtures(state, Phase::End, reference::ReferenceMidgame, reference::ReferenceEndgame);
}

// On a shared machine the best of several repetitions (--benchmark_repetitions=N) is the figure to
// read: "min" for the times, "max" for the rates.
double Least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double Most(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

BENCHMARK(BM_OpeningSearch)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_MidgameSearch)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_EndgameSearch)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_HeavySearch)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_PlainMidgameSearch)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);
BENCHMARK(BM_PlainEndgameSearch)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);

// Every Hard search the fixtures and a Hard game against itself ask for, each timed on its own: the
// median and the slowest of them are what a player waits for.
struct HardSearch {
  ReversiGame game;  // the position, with the computer to move
};

std::vector<HardSearch> HardSearches() {
  std::vector<HardSearch> searches;
  for (const GoldenCase& c : kGolden) {
    HardSearch s;
    InitBoard(s.game);
    ParseBoardText(c.board, s.game.board);
    uint16_t white = 0;
    uint16_t black = 0;
    CountDiscs(s.game.board, white, black);
    s.game.movesPlayed = static_cast<uint8_t>(white + black - 4);
    s.game.level = 2;
    searches.push_back(s);
  }
  ReversiGame game;
  InitBoard(game);
  game.level = 2;
  uint8_t side = kBlack;
  for (int result = kHumanToMove; result < kResultComputerWins;) {
    game.computerColour = side;
    searches.push_back({game});
    result = PlayComputerMove(game);
    if (result == kHumanToMove || result == kComputerPassed) side = Opponent(side);
  }
  return searches;
}

void BM_HardMoves(benchmark::State& state) {
  const std::vector<HardSearch> searches = HardSearches();
  std::vector<double> times;
  uint64_t nodes = 0;
  uint64_t mostNodes = 0;
  for (auto _ : state) {
    nodes = 0;
    for (const HardSearch& s : searches) {
      ReversiGame game = s.game;
      const auto begin = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(FindComputerMove(game));
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
      nodes += game.search.nodes;
      mostNodes = std::max(mostNodes, game.search.nodes);
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["searches"] = static_cast<double>(searches.size());
  state.counters["nodes_all"] = static_cast<double>(nodes);
  state.counters["nodes_most"] = static_cast<double>(mostNodes);
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["slowest_ms"] = times.back();
}

BENCHMARK(BM_HardMoves)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);

// The engine plays both sides of a whole game; every move before the end-game search counts as a
// mid-game move.
void BM_SelfPlay(benchmark::State& state) {
  const uint8_t level = static_cast<uint8_t>(state.range(0));
  uint64_t nodes = 0;
  int midgameMoves = 0;
  int endgameMoves = 0;
  double midgameMs = 0;
  double endgameMs = 0;
  double slowestMidgameMs = 0;
  for (auto _ : state) {
    ReversiGame game;
    InitBoard(game);
    game.level = level;
    uint8_t side = kBlack;
    for (int result = kHumanToMove; result < kResultComputerWins;) {
      game.computerColour = side;
      const bool endgame = game.movesPlayed >= kEndgameFromMove;
      const auto begin = std::chrono::steady_clock::now();
      result = PlayComputerMove(game);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
      nodes += game.search.nodes;
      if (endgame) {
        ++endgameMoves;
        endgameMs += ms;
      } else {
        ++midgameMoves;
        midgameMs += ms;
        slowestMidgameMs = std::max(slowestMidgameMs, ms);
      }
      if (result == kHumanToMove || result == kComputerPassed) side = Opponent(side);
    }
  }
  state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["midgame_ms_per_move"] = midgameMs / std::max(midgameMoves, 1);
  state.counters["midgame_slowest_ms"] = slowestMidgameMs;
  state.counters["endgame_ms_per_move"] = endgameMs / std::max(endgameMoves, 1);
}

BENCHMARK(BM_SelfPlay)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Least)
    ->ComputeStatistics("max", Most);

}  // namespace
}  // namespace flipora
