// The engine's bitboard search and evaluation against the plain byte-board versions, over positions
// from seeded random games: same scores, same chosen squares, same node counts.
#include "reference_search.h"
#include "test_boards.h"

#include "bitboard.h"
#include "line_eval.h"

#include <flipora/reversi_search.h>

namespace flipora {
namespace {

using testing::AllMoves;

// A small generator with 64 bits of state: each call adds an odd constant and returns a scrambled
// copy of the sum. Unsigned overflow wraps by definition, so a seed gives the same sequence, and
// thus the same test positions, on every platform.
class SplitMix {
 public:
  explicit SplitMix(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t state_;
};

// Positions met along random games, with the side to move when each was reached.
struct Position {
  Board board;
  uint8_t toMove;
  int movesPlayed;
};

// Plays random legal games and records the position before each move. Passes are settled first, so
// the recorded side can move, except in the last entry of each game, where neither side can.
std::vector<Position> RandomPositions(uint64_t seed, int games) {
  SplitMix random(seed);
  std::vector<Position> positions;
  for (int g = 0; g < games; ++g) {
    ReversiGame game;
    InitBoard(game);
    uint8_t side = kBlack;
    while (true) {
      auto moves = AllMoves(game.board, side);
      if (moves.empty()) {
        if (AllMoves(game.board, Opponent(side)).empty()) break;
        side = Opponent(side);
        continue;
      }
      positions.push_back({game.board, side, game.movesPlayed});
      // The square comes straight from AllMoves for this board and side, so the move is legal and
      // its result needs no check.
      PlayMove(game, moves[random.Next() % moves.size()], side);
      side = Opponent(side);
    }
    // Adds the finished position, so the comparisons also cover boards with no move left for
    // anyone.
    positions.push_back({game.board, side, game.movesPlayed});
  }
  return positions;
}

// Random boards that no game reaches (isolated discs, full lines, lone corners): emptier or fuller.
std::vector<Board> ScatteredBoards(uint64_t seed, int count) {
  SplitMix random(seed);
  std::vector<Board> boards;
  for (int i = 0; i < count; ++i) {
    Board board = testing::EmptyBoard();
    // Density 0 to 3 fills from 2 to 5 squares in 8 on average. With density 1, r below 3 places a
    // disc: 0 and 2 give black, 1 gives white, and 3 to 7 leave the square empty.
    const int density = static_cast<int>(random.Next() % 4);
    for (int row = 1; row <= 8; ++row) {
      for (int column = 1; column <= 8; ++column) {
        const uint64_t r = random.Next() % 8;
        if (r < static_cast<uint64_t>(density) + 2) board[SquareAt(row, column)] = r % 2 ? kWhite : kBlack;
      }
    }
    boards.push_back(board);
  }
  return boards;
}

// The boards of positions met along random games, and scattered ones.
std::vector<Board> MoveTestBoards() {
  std::vector<Board> boards = ScatteredBoards(19, 1000);
  for (const Position& p : RandomPositions(7, 20)) boards.push_back(p.board);
  return boards;
}

// Rebuilds the move and flip masks from FindNextMove and compares them with the bitboard results.
// Both colours are tried on each board, so each side takes a turn as own and as other.
TEST(ReversiCrossCheck, BitboardMovesAndFlipsMatchFindNextMove) {
  for (const Board& board : MoveTestBoards()) {
    SCOPED_TRACE(FormatBoardText(board));
    for (const uint8_t colour : {kBlack, kWhite}) {
      const bits::Discs d = bits::FromBoard(board, colour);
      uint64_t expectedMoves = 0;
      MoveList list;
      // Walks all moves by restarting one past the square just found; from the opening position
      // black gets 34, then continues from 35 and gets 43. A return of 0 ends the walk.
      for (int start = kFirstSquare, n; (n = FindNextMove(board, start, colour, list)) > 0; start = list[0] + 1) {
        const int bit = bits::BitOfSquare(list[0]);
        expectedMoves |= 1ull << bit;
        uint64_t expectedFlips = 0;
        // Entry 0 is the move square itself, so the turned discs start at index 1. Flips must
        // likewise leave the move square out of its mask.
        for (int i = 1; i < n; ++i) expectedFlips |= 1ull << bits::BitOfSquare(list[i]);
        ASSERT_EQ(bits::Flips(d.own, d.other, bit), expectedFlips) << "square " << list[0];
      }
      ASSERT_EQ(bits::Moves(d.own, d.other), expectedMoves);
      ASSERT_EQ(bits::HasMoves(d.own, d.other), expectedMoves != 0);
      const bits::Lanes both = bits::MovesOfBoth(d.own, d.other);
      // Lane 0 holds the moves of the first argument's side and lane 1 those of the second's, so
      // swapping the arguments swaps the lanes.
      ASSERT_EQ(both[0], expectedMoves);
      ASSERT_EQ(both[1], bits::Moves(d.other, d.own));
    }
  }
}

// The search's evaluation of a position built afresh, the side holding `own` scored.
int LineEvaluation(uint64_t own, uint64_t other) {
  const bits::LineEval& eval = bits::LineEvalTables();
  return bits::EvaluateLines(eval, bits::PositionOf(eval, own, other));
}

TEST(ReversiCrossCheck, BitboardEvaluationMatchesEvaluateBoard) {
  for (const Position& p : RandomPositions(11, 40)) {
    // Scoring each position for both sides would expose a mix-up of own and other that a single
    // colour might hide.
    for (const uint8_t colour : {kBlack, kWhite}) {
      const bits::Discs d = bits::FromBoard(p.board, colour);
      ASSERT_EQ(LineEvaluation(d.own, d.other), EvaluateBoard(p.board, colour))
          << FormatBoardText(p.board) << "colour " << int(colour);
    }
  }
}

// Random boards that no game reaches as well.
TEST(ReversiCrossCheck, EvaluationMatchesOnScatteredBoards) {
  for (const Board& board : ScatteredBoards(3, 3000)) {
    const bits::Discs d = bits::FromBoard(board, kWhite);
    ASSERT_EQ(LineEvaluation(d.own, d.other), EvaluateBoard(board, kWhite)) << FormatBoardText(board);
  }
}

// Along random games, a position updated move by move from the last one equals the same position
// built afresh, whichever side moved and however many discs turned.
TEST(ReversiCrossCheck, EvaluationUpdatedMoveByMoveMatchesAFreshOne) {
  // The computer's and opponent's discs are kept as two masks with a fixed meaning, and the
  // position is always scored for the computer, whoever moves.
  const bits::LineEval& eval = bits::LineEvalTables();
  SplitMix random(13);
  for (int game = 0; game < 30; ++game) {
    Board board;
    InitBoard(board);
    const bits::Discs start = bits::FromBoard(board, kWhite);
    uint64_t computer = start.own;
    uint64_t opponent = start.other;
    bits::LinePosition position = bits::PositionOf(eval, computer, opponent);
    // The step expression changes sides, so the continue below acts as a pass. The starting side
    // is random, so either one may open.
    for (bool computerMoves = random.Next() % 2 == 0;; computerMoves = !computerMoves) {
      // References, so the updates after the move write through to computer or opponent.
      uint64_t& mover = computerMoves ? computer : opponent;
      uint64_t& other = computerMoves ? opponent : computer;
      uint64_t moves = bits::Moves(mover, other);
      if (moves == 0) {
        if (bits::Moves(other, mover) == 0) break;
        continue;
      }
      // Clearing the lowest set bit skip times picks one of the moves at random. With moves on
      // bits 1, 2 and 4 and skip = 1, bit 1 is dropped and bit 2 is played.
      for (uint64_t skip = random.Next() % static_cast<uint64_t>(bits::CountBits(moves)); skip > 0; --skip)
        moves &= moves - 1;
      const int bit = bits::LowestBit(moves);
      // Has to be worked out before the masks change, since it depends on the discs as they stood
      // before the move.
      const uint64_t turned = bits::Flips(mover, other, bit);
      bits::LinePosition next;
      // The side that moved is a template argument, so the run-time choice is made here between
      // two instances.
      if (computerMoves)
        bits::AfterMove<true>(eval, position, bit, turned, next);
      else
        bits::AfterMove<false>(eval, position, bit, turned, next);
      mover |= turned | (1ull << bit);
      other &= ~turned;
      position = next;
      const bits::LinePosition fresh = bits::PositionOf(eval, computer, opponent);
      ASSERT_EQ(bits::EvaluateLines(eval, position), bits::EvaluateLines(eval, fresh));
      // Compares the stored lanes as well as the score, because errors in separate lanes could
      // cancel out in the total and only show some moves later.
      for (int v = 0; v < bits::kLineVectors; ++v)
        for (int lane = 0; lane < 8; ++lane) ASSERT_EQ(position.lines.lanes[v][lane], fresh.lines.lanes[v][lane]);
    }
  }
}

// What a search leaves behind. Equal node counts show that both versions cut the tree in the same
// places, which equal scores alone would not.
struct Outcome {
  int16_t score;
  uint16_t bestSquare;
  uint64_t nodes;
  uint8_t plyAfter;
};

// Runs either version from a fresh state at ply 0, so node counts start alike. The search is a
// template parameter, which lets the engine's and the reference functions go through the same
// setup.
template <typename Search>
Outcome RunSearch(Search search, const Board& board, uint8_t computer, uint8_t toMove, uint8_t depthLimit,
                  const SearchNode* parent) {
  SearchState state;
  state.computerColour = computer;
  state.depthLimit = depthLimit;
  state.ply = 0;
  SearchNode node;
  node.board = board;
  // Square 0 is on the frame and can't be a move, so it is a recognisable value if a search picks
  // none.
  node.bestSquare = 0;
  search(state, node, parent, toMove);
  return {node.score, node.bestSquare, state.nodes, state.ply};
}

void ExpectSame(const Outcome& fast, const Outcome& plain) {
  EXPECT_EQ(fast.score, plain.score);
  EXPECT_EQ(fast.bestSquare, plain.bestSquare);
  EXPECT_EQ(fast.nodes, plain.nodes);
  EXPECT_EQ(fast.plyAfter, plain.plyAfter);
}

TEST(ReversiCrossCheck, MidgameSearchMatchesThePlainSearch) {
  SplitMix random(5);
  int compared = 0;
  for (const Position& p : RandomPositions(17, 6)) {
    // Takes every third move count, which spreads the sample from opening to finished board while
    // keeping the slower plain search affordable.
    if (p.movesPlayed % 3 != 0) continue;
    // Either side as the computer, either side to move, shallow and deep limits, with and
    // without a parent score to cut against.
    const uint8_t computer = (random.Next() & 1) ? kWhite : kBlack;
    // Gives depth limits from 2 to 5.
    const uint8_t limit = static_cast<uint8_t>(2 + random.Next() % 4);
    SearchNode parent;
    // Gives scores from -30 to 30; a remainder of 45 becomes 15. The inner cast to int comes
    // before the subtraction, so small remainders go negative instead of wrapping as unsigned. The
    // score is drawn even when no parent is passed, which keeps the random sequence in step.
    parent.score = static_cast<int16_t>(static_cast<int>(random.Next() % 61) - 30);
    const SearchNode* parentOrNone = (random.Next() & 1) ? &parent : nullptr;
    SCOPED_TRACE(FormatBoardText(p.board));
    ExpectSame(RunSearch(SearchMidgame, p.board, computer, p.toMove, limit, parentOrNone),
               RunSearch(reference::ReferenceMidgame, p.board, computer, p.toMove, limit, parentOrNone));
    ++compared;
  }
  // Guards against a pass that compared almost nothing, should the filter or the generator change.
  EXPECT_GT(compared, 50);
}

TEST(ReversiCrossCheck, EndgameSearchMatchesThePlainSearch) {
  SplitMix random(9);
  int compared = 0;
  for (const Position& p : RandomPositions(23, 12)) {
    // Four starting discs plus 50 moves leave at most ten empty squares, so the search trees stay
    // small.
    if (p.movesPlayed < 50) continue;
    const uint8_t computer = (random.Next() & 1) ? kWhite : kBlack;
    SearchNode parent;
    parent.score = static_cast<int16_t>(static_cast<int>(random.Next() % 41) - 20);
    const SearchNode* parentOrNone = (random.Next() & 1) ? &parent : nullptr;
    SCOPED_TRACE(FormatBoardText(p.board));
    ExpectSame(RunSearch(SearchEndgame, p.board, computer, p.toMove, 0, parentOrNone),
               RunSearch(reference::ReferenceEndgame, p.board, computer, p.toMove, 0, parentOrNone));
    ++compared;
  }
  EXPECT_GT(compared, 50);
}

TEST(ReversiCrossCheck, ANodeForNoSideIsScoredAsItStands) {
  // With a single game, entry 20 is the board after 20 moves, since one position is recorded per
  // move. It is a midgame board of 24 discs, and the fixed seed keeps it the same in each run.
  const Position p = RandomPositions(29, 1)[20];
  // Both values are passed as the side to move. The two versions must agree on score, square, node
  // count and ply for them too, in midgame and endgame search alike.
  for (const uint8_t colour : {uint8_t{0}, uint8_t{3}}) {
    ExpectSame(RunSearch(SearchMidgame, p.board, kWhite, colour, 6, nullptr),
               RunSearch(reference::ReferenceMidgame, p.board, kWhite, colour, 6, nullptr));
    ExpectSame(RunSearch(SearchEndgame, p.board, kWhite, colour, 0, nullptr),
               RunSearch(reference::ReferenceEndgame, p.board, kWhite, colour, 0, nullptr));
  }
}

}  // namespace
}  // namespace flipora
