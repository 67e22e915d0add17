/*
 * Checks the rules of the game on a 10 by 10 byte board: setup, move finding, flipping, counting,
 * results, text form and replay of recorded moves. FindNextMove fills a MoveList with the move
 * square followed by the discs it turns and returns that length; PlayMove is then expected to
 * change the board, notify the observer and record history in step with it. Boards come from
 * InitBoard, from text, or from EmptyBoard with discs placed by hand. Parameterised suites run one
 * body per direction, final position or move sequence. The tests build their own boards and share
 * no state, so they can run in any order.
 */
#include "test_boards.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <ostream>
#include <tuple>

namespace flipora {
namespace {

using testing::AllMoves;
using testing::BoardFromText;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::EmptyBoard;
using testing::GameFromText;

// Copies just the first n entries. The tests reuse one MoveList for several calls, so entries past
// the returned length say nothing about the current move. n must not exceed the list's size.
std::vector<int> ListOf(const MoveList& list, int n) { return std::vector<int>(list.begin(), list.begin() + n); }

TEST(ReversiBoard, InitBoardFramesTheGridAndSetsTheCentre) {
  ReversiGame game;
  // Both fields start with values InitBoard has to overwrite, so the checks below prove a reset
  // rather than a lucky default.
  game.movesPlayed = 9;
  game.computerColour = kBlack;
  InitBoard(game);
  EXPECT_EQ(game.movesPlayed, 0);
  EXPECT_EQ(game.computerColour, kWhite);
  for (int i = 0; i < kBoardCells; ++i) {
    // A cell index is row * 10 + column, so 45 is row 4, column 5. Rows and columns 1 to 8 are
    // playable and the outer ring is the frame.
    const int row = i / 10;
    const int column = i % 10;
    const bool frame = row == 0 || row == 9 || column == 0 || column == 9;
    uint8_t expected = kEmpty;
    if (frame)
      expected = kBorder;
    else if (i == 44 || i == 55)
      expected = kWhite;
    else if (i == 45 || i == 54)
      expected = kBlack;
    EXPECT_EQ(game.board[i], expected) << "cell " << i;
  }
}

TEST(ReversiBoard, BlackStartMovesInIndexOrder) {
  Board board;
  InitBoard(board);
  EXPECT_THAT(AllMoves(board, kBlack), ElementsAre(34, 43, 56, 65));
  EXPECT_THAT(AllMoves(board, kWhite), ElementsAre(35, 46, 53, 64));

  // From square 11 the scan passes 33 empty or unplayable cells' worth of rows and stops at 34,
  // where 44 is white and 54 is black; the list is therefore the move, then the one turned disc.
  MoveList list;
  ASSERT_EQ(FindNextMove(board, 11, kBlack, list), 2);
  EXPECT_THAT(ListOf(list, 2), ElementsAre(34, 44));
}

TEST(ReversiBoard, FindNextMoveStartsAtOrAfterStart) {
  Board board;
  InitBoard(board);
  MoveList list;
  // The start square itself is included: 34 finds 34, while 35 skips on to 43. Callers walk all
  // moves by restarting at the found square plus one.
  ASSERT_EQ(FindNextMove(board, 34, kBlack, list), 2);
  EXPECT_EQ(list[0], 34);
  ASSERT_EQ(FindNextMove(board, 35, kBlack, list), 2);
  EXPECT_EQ(list[0], 43);
  ASSERT_EQ(FindNextMove(board, 65, kBlack, list), 2);
  EXPECT_EQ(list[0], 65);
  EXPECT_EQ(FindNextMove(board, 66, kBlack, list), 0);
  // 88 is the last playable square, so these starts lie on the frame or beyond the array and must
  // give 0 without a read out of range.
  for (const int start : {89, 90, 99, 150}) EXPECT_EQ(FindNextMove(board, start, kBlack, list), 0) << start;
  // A start below the grid behaves like a start at its first square.
  ASSERT_EQ(FindNextMove(board, -20, kBlack, list), 2);
  EXPECT_EQ(list[0], 34);
}

// One case per direction: the move on 44 flanks two white discs against a black one.
class FlipDirection : public ::testing::TestWithParam<int> {};

TEST_P(FlipDirection, FlipsTheRunUpToTheOwnDisc) {
  const int d = GetParam();
  ReversiGame game;
  InitBoard(game);
  // Only the cells are replaced; the counters and colours set by InitBoard stay in force for
  // PlayMove.
  game.board = EmptyBoard();
  // Three steps from 44 stay on the grid in every direction. With d = -11 the whites stand on 33
  // and 22 and the black disc on the corner 11.
  game.board[44 + d] = kWhite;
  game.board[44 + 2 * d] = kWhite;
  game.board[44 + 3 * d] = kBlack;

  MoveList list;
  ASSERT_EQ(FindNextMove(game.board, 11, kBlack, list), 3);
  EXPECT_THAT(ListOf(list, 3), ElementsAre(44, 44 + d, 44 + 2 * d));
  ASSERT_EQ(PlayMove(game, 44, kBlack), 1);
  // Step 0 is the placed disc, steps 1 and 2 the turned ones, and step 3 the black disc that was
  // there already.
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(game.board[44 + k * d], kBlack) << "step " << k;
}

TEST_P(FlipDirection, NoFlipWhenTheRunEndsOnEmptyOrFrame) {
  const int d = GetParam();
  Board board = EmptyBoard();
  board[44 + d] = kWhite;
  board[44 + 2 * d] = kWhite;  // then an empty square
  MoveList list;
  EXPECT_EQ(FindNextMove(board, 44, kBlack, list), 0);

  // The run reaching the frame flips nothing either.
  Board edge = EmptyBoard();
  // Fills the line with white up to the last playable square. With d = 1 the loop sets 45, 46 and
  // 47 and stops at q = 48, because 49 is frame; the line after the loop sets 48.
  int q = 44 + d;
  while (edge[q + d] != kBorder) {
    edge[q] = kWhite;
    q += d;
  }
  edge[q] = kWhite;
  EXPECT_EQ(FindNextMove(edge, 44, kBlack, list), 0);
}

INSTANTIATE_TEST_SUITE_P(AllEight, FlipDirection, ::testing::ValuesIn(kDirections));

TEST(ReversiBoard, FlipsAreListedDirectionByDirectionNearestFirst) {
  Board board = EmptyBoard();
  std::vector<int> expected = {44};
  // The expected list is built from kDirections itself, so the test fixes the order of the flips
  // to the order of that table.
  for (const int d : kDirections) {
    board[44 + d] = kWhite;
    board[44 + 2 * d] = kBlack;
    expected.push_back(44 + d);
  }
  // Replaces the black disc on 64 with white and moves the closing black disc to 74. The expected
  // flips for this direction become 54, then 64. Appending 64 at the end is right only while 10 is
  // the last entry of kDirections.
  board[44 + 10] = kWhite;  // the last direction flips two
  board[44 + 20] = kWhite;
  board[44 + 30] = kBlack;
  expected.push_back(64);

  MoveList list;
  const int n = FindNextMove(board, 11, kBlack, list);
  EXPECT_THAT(ListOf(list, n), ElementsAreArray(expected));
}

class RecordingObserver final : public DiscObserver {
 public:
  // Stores the calls in arrival order, widened to int so that they compare and print as numbers.
  void DiscChanged(uint16_t square, uint8_t colour, uint16_t index) override {
    seen.emplace_back(square, colour, index);
  }
  std::vector<std::tuple<int, int, int>> seen;
};

TEST(ReversiBoard, PlayMoveTellsTheWindowEveryDiscInListOrder) {
  ReversiGame game;
  InitBoard(game);
  RecordingObserver window;
  ASSERT_EQ(PlayMove(game, 34, kBlack, &window), 1);
  // The placed disc comes first with index 0 and the turned disc follows with index 1, matching
  // the list from FindNextMove.
  EXPECT_THAT(window.seen, ElementsAre(std::make_tuple(34, kBlack, 0), std::make_tuple(44, kBlack, 1)));
  EXPECT_EQ(game.movesPlayed, 1);
  EXPECT_EQ(game.history[0], 34);
  EXPECT_EQ(game.historyColour[0], kBlack);
}

TEST(ReversiBoard, PlayMoveRefusesIllegalSquaresAndChangesNothing) {
  ReversiGame game;
  InitBoard(game);
  const ReversiGame before = game;
  RecordingObserver window;
  // Covers occupied squares (44, 45), empty ones that turn nothing (11, 33), frame cells and
  // indexes outside the array. A refused move must also leave the observer uncalled.
  for (const int square : {44, 45, 11, 33, 35 /* white's move, not black's */, 0, 5, 89, 99, -1, 1000})
    EXPECT_EQ(PlayMove(game, square, kBlack, &window), 0) << square;
  EXPECT_EQ(game.board, before.board);
  EXPECT_EQ(game.movesPlayed, 0);
  EXPECT_TRUE(window.seen.empty());
}

TEST(ReversiBoard, CountsAndBalance) {
  Board board;
  InitBoard(board);
  uint16_t white = 0;
  uint16_t black = 0;
  CountDiscs(board, white, black);
  EXPECT_EQ(white, 2);
  EXPECT_EQ(black, 2);

  board = BoardFromText("XXOOOOOOXXXXXXXXXOOXOOXXXXOOXXOXXOOXXXOXXOOXOXXXXXXOXXXXXXXXXXXX");
  // The counts still hold 2 and 2 from the first call, so this also shows that CountDiscs
  // overwrites its outputs instead of adding to them.
  CountDiscs(board, white, black);
  EXPECT_EQ(white, 20);
  EXPECT_EQ(black, 44);
  // The balance is own discs minus the other side's: 20 - 44 = -24 for white, and the same with
  // the sign turned for black.
  EXPECT_EQ(DiscBalance(board, kWhite), -24);
  EXPECT_EQ(DiscBalance(board, kBlack), 24);
}

struct EndCase {
  const char* name;
  const char* board;
  int result;
  uint16_t white;
  uint16_t black;
};

// GoogleTest finds this overload by argument lookup and shows the case name in failure messages.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GameEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(GameEnd, ResultFollowsTheCountsAndEndsTheGame) {
  const EndCase& c = GetParam();
  ReversiGame game = GameFromText(c.board);
  // Each case must be a finished position, meaning that neither side has a move; otherwise the
  // result would be asked of a running game.
  EXPECT_TRUE(AllMoves(game.board, kWhite).empty());
  EXPECT_TRUE(AllMoves(game.board, kBlack).empty());
  uint16_t white = 0;
  uint16_t black = 0;
  CountDiscs(game.board, white, black);
  EXPECT_EQ(white, c.white);
  EXPECT_EQ(black, c.black);
  // Cleared first, so that the check after the call proves GetGameResult sets it.
  game.gameOver = false;
  EXPECT_EQ(GetGameResult(game), c.result);
  EXPECT_TRUE(game.gameOver);

  // With the colours swapped the computer plays black and the result turns round.
  game.computerColour = kBlack;
  const int swapped = c.result == kResultDraw           ? kResultDraw
                      : c.result == kResultComputerWins ? kResultHumanWins
                                                        : kResultComputerWins;
  EXPECT_EQ(GetGameResult(game), swapped);
}

// Empty squares are not credited to the winner: the wiped-out case counts 5 + 4 + 3 = 12 white
// discs against 0. The generator's last argument turns the case name into the test name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameEnd,
    ::testing::Values(
        EndCase{"ComputerWins", "OOXXXXXXOOXXXXXXOXOXXXXXOXOOOXXXOOOOOXXXOOOXOOXXOOOOOXOXOOOOOXOO", 3, 33, 31},
        EndCase{"HumanWins", "XXOOOOOOXXXXXXXXXOOXOOXXXXOOXXOXXOOXXXOXXOOXOXXXXXXOXXXXXXXXXXXX", 4, 20, 44},
        EndCase{"FullBoardDraw", "OXXXXXXXXXXXXXXOXXOOXXOOXOXOXOXOXXOOOOXOXXXOOOOOXXOOXOOOXOOOOOOO", 5, 32, 32},
        EndCase{"WipeOutBeforeTheBoardIsFull",
                "OOOOO---"
                "OOOO----"
                "OOO-----"
                "--------"
                "--------"
                "--------"
                "--------"
                "--------",
                3, 12, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReversiBoard, BoardTextRoundTripsAndRejectsBadText) {
  Board board;
  InitBoard(board);
  const std::string text = FormatBoardText(board);
  EXPECT_EQ(text, "--------\n--------\n--------\n---OX---\n---XO---\n--------\n--------\n--------\n");
  // The text has a line break after each row, so parsing has to skip those and still find exactly
  // 64 squares. The comparison covers the frame as well.
  Board parsed{};
  ASSERT_TRUE(ParseBoardText(text, parsed));
  EXPECT_EQ(parsed, board);

  Board untouched = EmptyBoard();
  const Board copy = untouched;
  // Too short, too long, and an unknown character in the last place: each is refused and the
  // output board keeps its contents.
  EXPECT_FALSE(ParseBoardText("---", untouched));
  EXPECT_FALSE(ParseBoardText(std::string(65, '-'), untouched));
  EXPECT_FALSE(ParseBoardText(std::string(63, '-') + "Z", untouched));
  EXPECT_EQ(untouched, copy);
}

// Undo replays the recorded moves with their own colours, so it stays right across passes.
struct ReplayCase {
  const char* name;
  std::vector<std::pair<int, uint8_t>> moves;  // square, colour
  int keep;
  uint8_t nextToMove;
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class UndoReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(UndoReplay, RebuildsTheBoardOfTheKeptMoves) {
  const ReplayCase& c = GetParam();
  ReversiGame game;
  InitBoard(game);
  game.computerColour = kWhite;
  // A second game that receives only the first keep moves; its board is what the replay must
  // produce.
  ReversiGame expected = game;
  for (size_t i = 0; i < c.moves.size(); ++i) {
    ASSERT_EQ(PlayMove(game, c.moves[i].first, c.moves[i].second), 1) << "move " << i;
    if (static_cast<int>(i) < c.keep) {
      ASSERT_EQ(PlayMove(expected, c.moves[i].first, c.moves[i].second), 1);
    }
  }
  game.level = 2;
  // Keeping more moves than were played keeps them all: keep 5 with one move gives 1.
  const int kept = std::min<int>(c.keep, static_cast<int>(c.moves.size()));
  // The side to move is the opponent of the last kept move's colour, or black when none is kept.
  // In AcrossAPass the third move is white's, so black is next.
  EXPECT_EQ(ReplayHistory(game, c.keep), c.nextToMove);
  EXPECT_EQ(game.board, expected.board);
  EXPECT_EQ(game.movesPlayed, kept);
  EXPECT_EQ(game.computerColour, kWhite);
  EXPECT_EQ(game.level, 2);
  for (int i = 0; i < kept; ++i) {
    EXPECT_EQ(game.history[i], c.moves[i].first);
    EXPECT_EQ(game.historyColour[i], c.moves[i].second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoReplay,
    ::testing::Values(ReplayCase{"TwoBackToTheStart", {{34, kBlack}, {33, kWhite}}, 0, kBlack},
                      ReplayCase{"TwoBackMidGame", {{34, kBlack}, {33, kWhite}, {43, kBlack}, {53, kWhite}}, 2, kBlack},
                      // Black passes once, so white plays twice in a row: a plain alternation would replay white's
                      // second move as black's.
                      ReplayCase{"AcrossAPass", {{34, kBlack}, {35, kWhite}, {33, kWhite}, {36, kBlack}}, 3, kBlack},
                      ReplayCase{"KeepEverything", {{34, kBlack}, {35, kWhite}}, 2, kBlack},
                      ReplayCase{"MoreThanPlayedKeepsAll", {{34, kBlack}}, 5, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReversiBoard, HistoryOfAPlayedOutGameReplaysExactly) {
  // Play a whole game by always taking the first move, passing when needed.
  ReversiGame game;
  InitBoard(game);
  uint8_t side = kBlack;
  while (true) {
    // AllMoves lists squares in ascending order, so back() is the highest-numbered legal one.
    // Nothing is random, and each run plays the same game.
    auto moves = AllMoves(game.board, side);
    if (moves.empty()) {
      if (AllMoves(game.board, Opponent(side)).empty()) break;
      // A pass changes the side without recording anything; the other side is known to have a
      // move, so the next round plays one.
      side = Opponent(side);
      continue;
    }
    ASSERT_EQ(PlayMove(game, moves.back(), side), 1);
    side = Opponent(side);
  }
  const ReversiGame finished = game;
  // Makes sure a long game was really played, and that the index movesPlayed - 1 below is valid.
  ASSERT_GT(finished.movesPlayed, 40);
  EXPECT_EQ(ReplayHistory(game, finished.movesPlayed), Opponent(finished.historyColour[finished.movesPlayed - 1]));
  EXPECT_EQ(game.board, finished.board);
  EXPECT_EQ(game.movesPlayed, finished.movesPlayed);
}

}  // namespace
}  // namespace flipora
