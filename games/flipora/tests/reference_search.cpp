// The searches written the plain way, on the byte board with FindNextMove, step by step. The engine's
// bitboard search must visit the same nodes, reach the same scores and choose the same moves.
#include "reference_search.h"

namespace flipora::reference {
namespace {

// The comparison is strict, so of several equal children the first one searched, on the lowest
// square, stays the chosen move.
bool Improves(bool maximising, int16_t candidate, int16_t current) {
  return maximising ? candidate > current : candidate < current;
}

// Equality is enough to stop: a minimising parent at 5 can't gain from a child that has reached 5,
// because the child's score only rises from there. The root has no parent and tries every move.
bool ParentRefuses(bool maximising, int16_t score, const SearchNode* parent) {
  if (!parent) return false;
  return maximising ? score >= parent->score : score <= parent->score;
}

}  // namespace

void ReferenceMidgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour) {
  ++state.nodes;
  MoveList list;
  int n = FindNextMove(node.board, kFirstSquare, colour, list);
  // With state.ply at 0 on entry the root is ply 1, so a limit of 2 evaluates its children
  // directly.
  const uint8_t ply = ++state.ply;
  const bool maximising = colour == state.computerColour;
  if (ply >= state.depthLimit || n == 0) {
    int score = EvaluateBoard(node.board, state.computerColour);
    // The adjustment counts against the side that can't move, and only if the other side can; when
    // neither can, the plain evaluation stands.
    if (n == 0 && HasMove(node.board, Opponent(colour))) score += maximising ? -kMidgamePassAdjust : kMidgamePassAdjust;
    node.score = static_cast<int16_t>(score);
    return;
  }
  node.score = maximising ? -kScoreBound : kScoreBound;
  SearchNode child;
  int start = kFirstSquare;
  while ((n = FindNextMove(node.board, start, colour, list)) > 0) {
    child.board = node.board;
    child.bestSquare = 0;
    for (int i = 0; i < n; ++i) child.board[list[i]] = colour;
    ReferenceMidgame(state, child, &node, Opponent(colour));
    // Deeper calls leave their own count in state.ply; unless it is put back, the next sibling
    // would reach the limit too early.
    state.ply = ply;
    if (Improves(maximising, child.score, node.score)) {
      node.score = child.score;
      node.bestSquare = list[0];
    }
    if (ParentRefuses(maximising, node.score, parent)) break;
    // list[0] is the square just tried, so the scan resumes one beyond it.
    start = list[0] + 1;
  }
}

// No depth limit applies here: each line runs until the side to move has no move, even if the
// opponent still has one.
void ReferenceEndgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour) {
  ++state.nodes;
  MoveList list;
  int n = FindNextMove(node.board, kFirstSquare, colour, list);
  const bool maximising = colour == state.computerColour;
  if (n == 0) {
    int score = DiscBalance(node.board, state.computerColour);
    if (HasMove(node.board, Opponent(colour))) score += maximising ? -kEndgamePassAdjust : kEndgamePassAdjust;
    node.score = static_cast<int16_t>(score);
    return;
  }
  node.score = maximising ? -kScoreBound : kScoreBound;
  SearchNode child;
  int start = kFirstSquare;
  while ((n = FindNextMove(node.board, start, colour, list)) > 0) {
    child.board = node.board;
    child.bestSquare = 0;
    for (int i = 0; i < n; ++i) child.board[list[i]] = colour;
    ReferenceEndgame(state, child, &node, Opponent(colour));
    if (Improves(maximising, child.score, node.score)) {
      node.score = child.score;
      node.bestSquare = list[0];
    }
    if (ParentRefuses(maximising, node.score, parent)) break;
    start = list[0] + 1;
  }
}

}  // namespace flipora::reference
