// The search: fixed-depth negamax with a one-sided alpha-beta bound and beam pruning, making and
// taking back moves on the engine's packed board.
#include "chess_engine_impl.h"

using namespace hanbora_detail;

CHESS_SEARCH_SETTINGS ChessLevelSettings(int level) {
  switch (level) {
    case 1: return {7, 5};
    case 3: return {8, 6};
    // Level 2 and every unlisted number land here, with the same 8 wide and 5 deep that a new
    // engine starts with.
    default: return {8, 5};
  }
}

CChessEngine::CChessEngine() : impl_(std::make_unique<Impl>()) {}

// Defined here rather than in the public header because unique_ptr needs the complete Impl to
// delete it.
CChessEngine::~CChessEngine() = default;

void CChessEngine::SetLevel(int level) {
  const CHESS_SEARCH_SETTINGS settings = ChessLevelSettings(level);
  width_ = settings.width;
  depth_ = settings.depth;
}

std::uint64_t CChessEngine::GetNodeCount() const { return impl_->nodes; }

void CChessEngine::ResetNodeCount() { impl_->nodes = 0; }

bool CChessEngine::WasStopped() const { return impl_->stopped; }

void CChessEngine::SortMoves(int* scores, int* pieces, CHESS_SQUARE* squares, int lo, int hi) {
  SortParallel(scores, pieces, squares, lo, hi);
}

// Refuses a captured piece (x is 0) or an off-board target before loading, but does not test the
// move against the piece rules. The node count is not reset, so it adds up over successive calls.
int CChessEngine::Search(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side, int piece, CHESS_SQUARE to,
                         int bound, int depth) {
  const bool onBoard = to.x >= 1 && to.x <= 9 && to.y >= 1 && to.y <= 10;
  if (piece < 0 || piece >= CHESS_PIECE_COUNT || pieces[piece].x == 0 || !onBoard || (side != 0 && side != 1))
    return CHESS_SCORE_MIN;
  impl_->board.Load(board, pieces);
  impl_->width = width_;
  impl_->stop = nullptr;
  impl_->stopped = false;
  // No base has been built for this board, hence the false.
  return impl_->SearchNode(side, piece, SquareIndex(to.x, to.y), bound, depth, false);
}

// Plays the move, scores the position for the opponent and returns that score negated, so the
// result is the mover's. The two early returns come before the board changes; every later path
// must reach the take-back at the end.
int CChessEngine::Impl::SearchNode(int side, int piece, int to, int bound, int depth, bool baseIsParent) {
  ++nodes;
  if (StopRequested()) return 0;
  const std::uint8_t captured = board.cell[to];
  if (captured != kEmpty) {
    if (captured == CHESS_RED_KING || captured == CHESS_BLACK_KING) return CHESS_SCORE_TAKE_KING;
    board.square[captured] = kCaptured;
    board.onBoard &= ~(1u << captured);
  }
  const std::uint8_t from = board.square[piece];
  board.cell[to] = static_cast<std::uint8_t>(piece);
  board.cell[from] = kEmpty;
  board.square[piece] = static_cast<std::uint8_t>(to);
  side = 1 - side;
  const int d = depth - 1;

  int best;
  // When the caller has built the base from the position before this move, the leaf is scored from
  // the move's details instead of by a full evaluation.
  if (d < 1) {
    best = baseIsParent ? EvaluateAfterMove(side, piece, from, to, captured) : Evaluate(side);
  } else {
    PackedMoveList moves;
    if (GeneratePackedMoves(board, side, moves) == 0) {
      best = CHESS_SCORE_CAN_TAKE_KING;
    } else {
      // A side without moves keeps this minimum, so the mover gets 10000, more than for taking a
      // king.
      best = CHESS_SCORE_MIN;
      int count = moves.count;
      // Beam: a search two plies shallower ranks the moves and only the best stay. With width 8,
      // ten moves are all searched, but eleven are cut to eight.
      if (d >= 2 && count > width + 2) {
        const bool leaves = d - 2 <= 1;
        if (leaves) BuildBase();
        int scores[128];
        for (int i = 0; i < count; ++i)
          scores[i] = SearchNode(side, moves.piece[i], moves.to[i], CHESS_SCORE_MIN, d - 2, leaves);
        SortParallel(scores, moves.piece, moves.to, 0, count - 1);
        count = width;
      }
      const bool leaves = d <= 1;
      // One base serves the whole loop, since each child is then a leaf that takes its move back
      // and builds no base itself.
      if (leaves) BuildBase();
      for (int i = 0; i < count; ++i) {
        const int v = SearchNode(side, moves.piece[i], moves.to[i], best, d, leaves);
        if (v > best) best = v;
        // With bound 50, a reply worth -40 ends the loop: this move is worth at most 40 and cannot
        // beat the caller's 50.
        if (v >= -bound) break;
      }
    }
  }

  board.square[piece] = from;
  board.cell[from] = static_cast<std::uint8_t>(piece);
  board.cell[to] = captured;
  if (captured != kEmpty) {
    board.square[captured] = static_cast<std::uint8_t>(to);
    board.onBoard |= 1u << captured;
  }
  return -best;
}

// Runs the same beam and loop as SearchNode at the root, but remembers which move scored best. A
// move that takes the king is returned at once, without searching.
int CChessEngine::FindBestMove(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side, int& piece,
                               CHESS_SQUARE& to, const std::atomic<bool>* stop) {
  piece = CHESS_NO_PIECE;
  to = {0, 0};
  if (side != CHESS_SIDE_RED && side != CHESS_SIDE_BLACK) return 0;
  Impl& impl = *impl_;
  impl.board.Load(board, pieces);  // the search's own copy
  impl.width = width_;
  impl.nodes = 0;
  impl.stop = stop;
  impl.stopped = false;

  PackedMoveList moves;
  if (GeneratePackedMoves(impl.board, side, moves) == 0) {
    piece = moves.piece[moves.count - 1];
    to = {SquareX(moves.to[moves.count - 1]), SquareY(moves.to[moves.count - 1])};
    impl.stop = nullptr;
    return 1;
  }
  int count = moves.count;
  if (depth_ >= 2 && count > width_ + 2) {
    const bool leaves = depth_ - 2 <= 1;
    if (leaves) impl.BuildBase();
    int scores[128];
    for (int i = 0; i < count; ++i)
      scores[i] = impl.SearchNode(side, moves.piece[i], moves.to[i], CHESS_SCORE_MIN, depth_ - 2, leaves);
    SortParallel(scores, moves.piece, moves.to, 0, count - 1);
    count = width_;
  }
  const bool leaves = depth_ <= 1;
  if (leaves) impl.BuildBase();
  int best = CHESS_SCORE_MIN;
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    const int v = impl.SearchNode(side, moves.piece[i], moves.to[i], best, depth_, leaves);
    // Strictly greater, so the earlier of two equal moves is kept.
    if (v > best) {
      best = v;
      chosen = i;
    }
  }
  // Cleared so that the engine holds no pointer to the caller's flag after returning.
  impl.stop = nullptr;
  // A stopped search has zeros among its scores, so its best move means nothing and is dropped.
  if (impl.stopped || chosen < 0) return 0;
  piece = moves.piece[chosen];
  to = {SquareX(moves.to[chosen]), SquareY(moves.to[chosen])};
  return 1;
}
