// The computer's search on bitboards.
//
// A node is the pair of bitboards of the side to move and of its opponent; children are made from the
// node's own discs for every move, so the tree holds nothing but a few words per ply on the stack.
// Moves are taken in index order (lowest bit first), a pass ends the line of play, and each node is cut
// off only against its parent's current score; the node count is part of the engine's behaviour.
#include <flipora/reversi_search.h>

#include "bitboard.h"
#include "line_eval.h"

#include <type_traits>

namespace flipora {
namespace {

using bits::Flips;
using bits::LowestBit;
using bits::Moves;

// The parent's current score, when there is a parent.
struct Bound {
  bool present;
  int score;
};

// How many nodes a stoppable search visits between two looks at its stop flag: about a tenth of a
// millisecond of work, so that a stop is obeyed at once without slowing the search down.
constexpr uint64_t kStopCheckMask = 1023;

class Searcher {
 public:
  // Counts on from `nodes`. The count is the searcher's own rather than behind a reference, so that
  // the compiler need not assume that a store elsewhere changes it.
  Searcher(uint8_t depthLimit, uint64_t nodes, const std::atomic<bool>* stop)
      : depthLimit_(depthLimit), nodes_(nodes), stop_(stop) {}

  bool Stopped() const { return stopped_; }
  uint64_t Nodes() const { return nodes_; }

  // Computer = true when the side to move (`own`) is the computer. Returns the node's score and its
  // best move's bit (-1 for none) in `best`.
  template <bool Computer>
  int Midgame(uint64_t own, uint64_t other, const bits::LinePosition& lines, int ply, Bound parent, int& best) {
    if (CountNode()) return 0;
    ++ply;
    // At the depth limit only whether there is a move matters, which is cheaper to learn.
    uint64_t moves = ply >= depthLimit_ ? 0 : Moves(own, other);
    if (moves == 0) return Stand<Computer>(own, other, lines, ply < depthLimit_);
    if (ply + 1 >= depthLimit_) return SearchMoves<Computer, true>(own, other, moves, lines, ply, parent, best);
    return SearchMoves<Computer, false>(own, other, moves, lines, ply, parent, best);
  }

  template <bool Computer>
  int Endgame(uint64_t own, uint64_t other, Bound parent, int& best) {
    if (CountNode()) return 0;
    uint64_t moves = Moves(own, other);
    if (moves == 0) {
      int score = bits::CountBits(own) - bits::CountBits(other);
      if (!Computer) score = -score;
      if (bits::HasMoves(other, own)) score += Computer ? -kEndgamePassAdjust : kEndgamePassAdjust;
      return score;
    }
    int score = Computer ? -kScoreBound : kScoreBound;
    do {
      const int bit = LowestBit(moves);
      moves &= moves - 1;
      const uint64_t flipped = Flips(own, other, bit) | (1ull << bit);
      int unused;
      const int child = Endgame<!Computer>(other & ~flipped, own | flipped, Bound{true, score}, unused);
      if (stopped_) return score;
      if (Computer ? child > score : child < score) {
        score = child;
        best = bit;
      }
      if (parent.present && (Computer ? score >= parent.score : score <= parent.score)) break;
    } while (moves);
    return score;
  }

 private:
  // A node's moves, searched in turn. With LeafChildren each child is a leaf, scored here rather
  // than through a call of its own: most nodes are such leaves, and a loop that makes no call keeps
  // what it works on in registers.
  template <bool Computer, bool LeafChildren>
  [[gnu::noinline]] int SearchMoves(uint64_t own, uint64_t other, uint64_t moves, const bits::LinePosition& lines,
                                    int ply, Bound parent, int& best) {
    int score = Computer ? -kScoreBound : kScoreBound;
    // Kept apart from `best` until the end, so that taking a better child needs no branch.
    int bestBit = -1;
    do {
      const int bit = LowestBit(moves);
      moves &= moves - 1;
      const uint64_t turned = Flips(own, other, bit);
      const uint64_t flipped = turned | (1ull << bit);
      bits::LinePosition childLines;
      bits::AfterMove<Computer>(eval_, lines, bit, turned, childLines);
      int child;
      if constexpr (LeafChildren) {
        if (CountNode()) return score;
        child = Stand<!Computer>(other & ~flipped, own | flipped, childLines, false);
      } else {
        int unused;
        child = Midgame<!Computer>(other & ~flipped, own | flipped, childLines, ply, Bound{true, score}, unused);
        if (stopped_) return score;
      }
      const bool better = Computer ? child > score : child < score;
      bestBit = better ? bit : bestBit;
      score = better ? child : score;
      if (parent.present && (Computer ? score >= parent.score : score <= parent.score)) break;
    } while (moves);
    if (bestBit >= 0) best = bestBit;
    return score;
  }

  // The score of a node with no moves searched: a leaf, or a side that has none.
  template <bool Computer>
  int Stand(uint64_t own, uint64_t other, const bits::LinePosition& lines, bool knownStuck) const {
    int score = bits::EvaluateLines(eval_, lines);
    if (PassesWhileOpponentMoves(own, other, knownStuck)) score += Computer ? -kMidgamePassAdjust : kMidgamePassAdjust;
    return static_cast<int16_t>(score);
  }

  // Whether the side to move is stuck (known when it had its moves generated, else looked up) while
  // its opponent could move. At a leaf the side nearly always has a move along a row, which settles it
  // cheaply; only then are both sides' moves looked up, together.
  static bool PassesWhileOpponentMoves(uint64_t own, uint64_t other, bool knownStuck) {
    if (knownStuck) return bits::HasMoves(other, own);
    if (bits::HasRowMoves(own, other)) return false;
    const bits::Lanes both = bits::MovesOfBoth(own, other);
    return both[0] == 0 && both[1] != 0;
  }

  // Counts the node; true when the search has been stopped and the node is not to be searched.
  bool CountNode() {
    ++nodes_;
    if (stop_ != nullptr && (nodes_ & kStopCheckMask) == 0 && stop_->load(std::memory_order_relaxed)) stopped_ = true;
    return stopped_;
  }

  const bits::LineEval& eval_ = bits::LineEvalTables();
  int depthLimit_;
  uint64_t nodes_;
  const std::atomic<bool>* stop_;
  bool stopped_ = false;
};

// Runs one of the searches on a node given as a byte board and writes back its score and best square.
template <typename Run>
void SearchNodeWith(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour, const Run& run) {
  if (colour != kBlack && colour != kWhite) {
    // Not a side at all: a node without moves, scored as the board stands.
    ++state.nodes;
    node.score = run.Stand(node.board, state.computerColour);
    return;
  }
  const bits::Discs discs = bits::FromBoard(node.board, colour);
  const Bound bound{parent != nullptr, parent ? parent->score : 0};
  Searcher searcher(state.depthLimit, state.nodes, state.stop);
  int best = -1;
  const int score = colour == state.computerColour ? run(searcher, discs, bound, best, std::true_type{})
                                                   : run(searcher, discs, bound, best, std::false_type{});
  state.nodes = searcher.Nodes();
  if (searcher.Stopped()) {
    state.stopped = true;
    return;
  }
  node.score = static_cast<int16_t>(score);
  if (best >= 0) node.bestSquare = static_cast<uint16_t>(bits::SquareOfBit(best));
}

// The two searches as seen by SearchNodeWith: how to search a node, and how a node stands unsearched.
struct MidgameRun {
  int ply;
  int operator()(Searcher& s, bits::Discs d, Bound b, int& best, auto computer) const {
    constexpr bool kComputer = decltype(computer)::value;
    const bits::LineEval& eval = bits::LineEvalTables();
    const bits::LinePosition lines = kComputer ? PositionOf(eval, d.own, d.other) : PositionOf(eval, d.other, d.own);
    return s.Midgame<kComputer>(d.own, d.other, lines, ply, b, best);
  }
  static int16_t Stand(const Board& board, uint8_t computer) { return EvaluateBoard(board, computer); }
};

struct EndgameRun {
  int operator()(Searcher& s, bits::Discs d, Bound b, int& best, auto computer) const {
    return s.Endgame<decltype(computer)::value>(d.own, d.other, b, best);
  }
  static int16_t Stand(const Board& board, uint8_t computer) { return DiscBalance(board, computer); }
};

}  // namespace

uint8_t DepthLimit(int level, int movesPlayed) {
  static constexpr uint8_t kOpening[3] = {6, 7, 8};
  static constexpr uint8_t kMiddle[3] = {5, 6, 7};
  const int index = level < 0 ? 0 : (level > 2 ? 2 : level);
  return movesPlayed <= 10 ? kOpening[index] : kMiddle[index];
}

void SearchMidgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour) {
  const int ply = state.ply;
  SearchNodeWith(state, node, parent, colour, MidgameRun{ply});
  // Like any node, this one leaves the ply counter one deeper than it found it.
  state.ply = static_cast<uint8_t>(ply + 1);
}

void SearchEndgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour) {
  SearchNodeWith(state, node, parent, colour, EndgameRun{});
}

uint16_t FindComputerMove(ReversiGame& game, const std::atomic<bool>* stop) {
  const uint8_t computer = game.computerColour;
  game.search.computerColour = computer;
  game.search.ply = 0;
  game.search.nodes = 0;
  game.search.stop = stop;
  game.search.stopped = false;
  SearchNode root;
  root.board = game.board;
  root.bestSquare = 0;
  if (game.movesPlayed < kEndgameFromMove) {
    game.search.depthLimit = DepthLimit(game.level, game.movesPlayed);
    SearchMidgame(game.search, root, nullptr, computer);
  } else {
    SearchEndgame(game.search, root, nullptr, computer);
  }
  game.search.stop = nullptr;
  return game.search.stopped ? 0 : root.bestSquare;
}

int ApplyComputerMove(ReversiGame& game, int square, DiscObserver* window) {
  const uint8_t computer = game.computerColour;
  const uint8_t human = Opponent(computer);
  if (PlayMove(game, square, computer, window)) {
    if (HasMove(game.board, human)) return kHumanToMove;
    if (HasMove(game.board, computer)) return kHumanMustPass;
    return GetGameResult(game);
  }
  if (HasMove(game.board, human)) return kComputerPassed;
  return GetGameResult(game);
}

int PlayComputerMove(ReversiGame& game, DiscObserver* window) {
  return ApplyComputerMove(game, FindComputerMove(game), window);
}

}  // namespace flipora
