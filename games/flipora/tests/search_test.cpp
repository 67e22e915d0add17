#include "test_boards.h"

#include <flipora/reversi_search.h>

#include <atomic>
#include <ostream>
#include <string>

namespace flipora {
namespace {

using testing::AllMoves;
using testing::BoardFromText;
using testing::GameFromText;

struct Expected {
  int square;
  int score;
  uint64_t nodes;
};

struct GoldenCase {
  const char* name;
  const char* board;  // white (the computer) to move
  Expected byLevel[3];
};

// Chosen square, root score and node count of the computer's search at each level. Any change to the
// move order, the cut-offs or the evaluation shows up here.
const GoldenCase kGolden[] = {
#include "golden_positions.inc"
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenSearch : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenSearch, ChoosesTheSameMoveWithTheSameNodeCount) {
  const GoldenCase& c = GetParam();
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const ReversiGame start = GameFromText(c.board, static_cast<uint8_t>(level));
    ASSERT_FALSE(AllMoves(start.board, kWhite).empty());

    SearchState state;
    state.computerColour = kWhite;
    SearchNode root;
    root.board = start.board;
    if (start.movesPlayed < kEndgameFromMove) {
      state.depthLimit = DepthLimit(level, start.movesPlayed);
      SearchMidgame(state, root, nullptr, kWhite);
    } else {
      SearchEndgame(state, root, nullptr, kWhite);
    }
    EXPECT_EQ(root.bestSquare, c.byLevel[level].square);
    EXPECT_EQ(root.score, c.byLevel[level].score);
    EXPECT_EQ(state.nodes, c.byLevel[level].nodes);

    // The game's own entry point searches the same tree and plays that move.
    ReversiGame game = start;
    PlayComputerMove(game);
    EXPECT_EQ(game.search.nodes, c.byLevel[level].nodes);
    ASSERT_EQ(game.movesPlayed, start.movesPlayed + 1);
    EXPECT_EQ(game.history[start.movesPlayed], c.byLevel[level].square);
    EXPECT_EQ(game.historyColour[start.movesPlayed], kWhite);

    // A search that may be stopped but is not searches the very same tree.
    ReversiGame copy = start;
    const std::atomic<bool> stop{false};
    EXPECT_EQ(FindComputerMove(copy, &stop), c.byLevel[level].square);
    EXPECT_EQ(copy.search.nodes, c.byLevel[level].nodes);
    EXPECT_FALSE(copy.search.stopped);
    EXPECT_EQ(copy.board, start.board) << "finding the move does not play it";
  }
}

// A raised stop flag ends even the largest search within its first look at the flag, with no move.
TEST(StoppedSearch, GivesUpAtOnceWithNoMove) {
  for (const GoldenCase& c : kGolden) {
    SCOPED_TRACE(c.name);
    ReversiGame game = GameFromText(c.board, 2);
    const std::atomic<bool> stop{true};
    const uint16_t square = FindComputerMove(game, &stop);
    if (c.byLevel[2].nodes >= 1024) {
      EXPECT_EQ(square, 0);
      EXPECT_TRUE(game.search.stopped);
      EXPECT_LE(game.search.nodes, 1024u);
    }
    // The same game searched afresh without the flag is not marked stopped.
    EXPECT_EQ(FindComputerMove(game), c.byLevel[2].square);
    EXPECT_FALSE(game.search.stopped);
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenSearch, ::testing::ValuesIn(kGolden),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReversiSearch, DepthLimitsByLevelAndProgress) {
  const uint8_t opening[3] = {6, 7, 8};
  const uint8_t middle[3] = {5, 6, 7};
  for (int level = 0; level < 3; ++level) {
    EXPECT_EQ(DepthLimit(level, 0), opening[level]);
    EXPECT_EQ(DepthLimit(level, 10), opening[level]);
    EXPECT_EQ(DepthLimit(level, 11), middle[level]);
    EXPECT_EQ(DepthLimit(level, 47), middle[level]);
  }
  EXPECT_EQ(DepthLimit(1, 10), 7);
  EXPECT_EQ(DepthLimit(1, 11), 6);
}

// The depth limit counts plies from the root at 1: limit 2 scores the root's children directly.
TEST(ReversiSearch, DepthLimitTwoPicksTheBestScoredChild) {
  Board board;
  InitBoard(board);
  board[45] = kWhite;  // white: 44 45 55; black: 54 -> white plays around 54
  SearchState state;
  state.computerColour = kWhite;
  state.depthLimit = 2;
  SearchNode root;
  root.board = board;
  SearchMidgame(state, root, nullptr, kWhite);

  int bestScore = -kScoreBound;
  int bestSquare = 0;
  MoveList list;
  for (int start = kFirstSquare, n; (n = FindNextMove(board, start, kWhite, list)) > 0; start = list[0] + 1) {
    Board child = board;
    for (int i = 0; i < n; ++i) child[list[i]] = kWhite;
    int score = EvaluateBoard(child, kWhite);
    if (!HasMove(child, kBlack) && HasMove(child, kWhite))
      score += kMidgamePassAdjust;  // the human's node has no move: good for the computer
    if (score > bestScore) {
      bestScore = score;
      bestSquare = list[0];
    }
  }
  EXPECT_EQ(root.bestSquare, bestSquare);
  EXPECT_EQ(root.score, bestScore);
  EXPECT_EQ(state.nodes, 1 + AllMoves(board, kWhite).size());
}

TEST(ReversiSearch, EndgameLeafScoresTheBalanceWithPassAdjustment) {
  // White to move with no move while black has one: balance minus 10.
  const Board board = BoardFromText("XXOOOOOOXXXXXXXXXOOXOOXOXXOOXXOOXOOXXOOOXOOXOXOOXXXOXXO-XXXXXXXX");
  ASSERT_TRUE(AllMoves(board, kWhite).empty());
  ASSERT_FALSE(AllMoves(board, kBlack).empty());
  SearchState state;
  state.computerColour = kWhite;
  SearchNode node;
  node.board = board;
  SearchEndgame(state, node, nullptr, kWhite);
  EXPECT_EQ(node.score, DiscBalance(board, kWhite) - kEndgamePassAdjust);
  EXPECT_EQ(state.nodes, 1u);
  // The same node with black to move is a full search; the side without a move gets +10 for white.
  state.nodes = 0;
  SearchEndgame(state, node, nullptr, kBlack);
  EXPECT_EQ(node.bestSquare, 78);
  EXPECT_EQ(state.nodes, 2u);
}

struct ComputerMoveCase {
  const char* name;
  const char* board;  // white (the computer) to move
  int result;
  int played;  // square played, 0 when the computer passes
};

void PrintTo(const ComputerMoveCase& c, std::ostream* os) { *os << c.name; }

class ComputerMove : public ::testing::TestWithParam<ComputerMoveCase> {};

TEST_P(ComputerMove, ReportsWhoMovesNext) {
  const ComputerMoveCase& c = GetParam();
  ReversiGame game = GameFromText(c.board);
  const ReversiGame before = game;
  EXPECT_EQ(PlayComputerMove(game), c.result);
  const bool over = c.result >= kResultComputerWins;
  EXPECT_EQ(game.gameOver, over);
  if (c.played == 0) {
    EXPECT_EQ(game.board, before.board);
    EXPECT_EQ(game.movesPlayed, before.movesPlayed);
  } else {
    ASSERT_EQ(game.movesPlayed, before.movesPlayed + 1);
    EXPECT_EQ(game.history[before.movesPlayed], c.played);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerMove,
    ::testing::Values(
        ComputerMoveCase{"HumanMovesNext", "--------------------------XXX------XO---------------------------", -1, 33},
        ComputerMoveCase{"HumanMustPass", "OOOOOOOO-OOOOOOO-OOOOOOOXOOOOOOO-XOOOOXOXOOOOOOOXOOOOOOOXOOOOOOO", 1, 51},
        ComputerMoveCase{"ComputerPasses", "XXOOOOOOXXXXXXXXXOOXOOXOXXOOXXOOXOOXXOOOXOOXOXOOXXXOXXO-XXXXXXXX", 2, 0},
        ComputerMoveCase{"LastMoveWins", "-OXXXXXXOXXXXXXXOXXXXXXXOXOOOXXXOOOOOXXXOOOXOOXXOOOOOXOXOOOOOXOO", 3, 11},
        ComputerMoveCase{"LastMoveLoses", "OOOOOOOOXXXXXXOOOXOOXXXOOOXXXXXXOOOXXXXXOOOOXXXXOXXXXXXXO-XXXXXX", 4, 82},
        ComputerMoveCase{"LastMoveDraws", "OXXXXXXXXXXXXXX-XXOOXXXXXOXOXXXXXXOOOOXXXXXOOOOOXXOOXOOOXOOOOOOO", 5, 28},
        ComputerMoveCase{"NobodyCanMove", "OXXXXXXXXXXXXXXOXXOOXXOOXOXOXOXOXXOOOOXOXXXOOOOOXXOOXOOOXOOOOOOO", 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Self-play at every level ends in a proper result with a legal game history.
TEST(ReversiSearch, SelfPlayFinishesWithAConsistentHistory) {
  for (uint8_t level = 0; level < 3; ++level) {
    ReversiGame game;
    InitBoard(game);
    game.level = level;
    uint8_t side = kBlack;
    int result = 0;
    for (int turn = 0; turn < 130 && result < kResultComputerWins; ++turn) {
      game.computerColour = side;  // the engine plays both sides
      result = PlayComputerMove(game);
      if (result == kHumanToMove || result == kComputerPassed) side = Opponent(side);
    }
    ASSERT_GE(result, kResultComputerWins) << "level " << int(level);
    EXPECT_FALSE(HasMove(game.board, kBlack));
    EXPECT_FALSE(HasMove(game.board, kWhite));
    const ReversiGame finished = game;
    ReplayHistory(game, finished.movesPlayed);
    EXPECT_EQ(game.board, finished.board);
  }
}

}  // namespace
}  // namespace flipora
