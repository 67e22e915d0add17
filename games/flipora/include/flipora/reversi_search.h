// Reversi evaluation and the computer's search.
//
// Scores are always from the computer's side: the computer maximises, the human minimises. Before the
// 48th move a depth-limited search scores its leaves with a line evaluation; from then on the search
// runs to the end of the game and scores by disc balance. A pass ends a line of play in both searches.
#pragma once

#include <flipora/reversi_board.h>

#include <cstdint>

namespace flipora {

inline constexpr int16_t kScoreBound = 32767;
inline constexpr int kMidgamePassAdjust = 15;
inline constexpr int kEndgamePassAdjust = 10;
inline constexpr int kEndgameFromMove = 48;
inline constexpr int kCornerLoss = 44;

struct SearchNode {
  Board board{};
  uint16_t bestSquare = 0;
  int16_t score = 0;
};

// Line evaluations for `colour` (see reversi_eval.cpp for the rules).
int16_t EvalRows(const Board& board, uint8_t colour);
int16_t EvalColumns(const Board& board, uint8_t colour);
// Lines of constant row + column, plus the corner terms of (1, 1) and (8, 8).
int16_t EvalDiagonals(const Board& board, uint8_t colour);
// Lines of constant column - row, plus the corner terms of (1, 8) and (8, 1).
int16_t EvalAntiDiagonals(const Board& board, uint8_t colour);
// The four line evaluations, less kCornerLoss for each corner the opponent holds.
int16_t EvaluateBoard(const Board& board, uint8_t colour);

// Depth limit of the mid-game search for a level (0..2) after `movesPlayed` moves.
uint8_t DepthLimit(int level, int movesPlayed);

// Fill the node's score and best square. `state` gives the computer's colour and (mid-game) the depth
// limit and ply counter; its node count grows by every node visited, this one included. With a parent,
// the node stops as soon as the parent would not take its score. A `colour` other than kBlack or kWhite
// has no moves: the node is scored as the board stands.
void SearchMidgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour);
void SearchEndgame(SearchState& state, SearchNode& node, const SearchNode* parent, uint8_t colour);

// Result codes of PlayComputerMove besides the game results 3, 4 and 5.
inline constexpr int kHumanToMove = -1;
inline constexpr int kHumanMustPass = 1;
inline constexpr int kComputerPassed = 2;

// Searches and plays the computer's move on the game's board. Returns -1 when the human can move next,
// 1 when the human must pass, 2 when the computer had no move, else the game result (3, 4, 5).
// game.search.nodes holds the size of the search afterwards.
int PlayComputerMove(ReversiGame& game, DiscObserver* window = nullptr);

// The two halves of PlayComputerMove, so that the search can run on a copy of the game elsewhere
// and the move be played on the game itself afterwards.
//
// FindComputerMove searches the computer's move without playing it and returns its square, 0 when
// the computer has none. With a stop flag that is raised meanwhile it gives up early: the result is
// then 0 and game.search.stopped is set.
uint16_t FindComputerMove(ReversiGame& game, const std::atomic<bool>* stop = nullptr);
// Plays the square (0 for none) for the computer and returns what comes next, as PlayComputerMove.
int ApplyComputerMove(ReversiGame& game, int square, DiscObserver* window = nullptr);

}  // namespace flipora
