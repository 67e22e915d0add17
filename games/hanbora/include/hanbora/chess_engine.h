// The chess engine that chooses the computer's moves: move generation and coverage, evaluation, and a
// fixed-depth negamax search with a one-sided alpha-beta bound and beam pruning.
#pragma once

#include <hanbora/chess_types.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The moves of one side in generation order: parallel arrays of moving piece and destination.
struct CHESS_MOVE_LIST {
  static constexpr int kCapacity = 125;
  int count = 0;
  int piece[kCapacity];
  CHESS_SQUARE to[kCapacity];
};

// Coverage tables filled by CChessEngine::ComputeAttacks. mobility[a] counts the target squares of
// piece a; relation[a][b] is 1 when a covers the square of b (attacks it when of the other side,
// defends it when of the same side). The caller clears them before the scan.
struct CHESS_COVERAGE {
  int mobility[32];
  int relation[32][32];
};

// Beam width and depth of the three levels (1 Easy, 2 Normal, 3 Hard).
struct CHESS_SEARCH_SETTINGS {
  int width;
  int depth;
};
CHESS_SEARCH_SETTINGS ChessLevelSettings(int level);

// Score constants of the search and evaluation.
constexpr int CHESS_SCORE_TAKE_KING = 9999;      // a move that takes a king
constexpr int CHESS_SCORE_CAN_TAKE_KING = 9800;  // the side to move can take the enemy king
constexpr int CHESS_SCORE_COVERS_KING = 9700;    // evaluation: the side to move covers the enemy king
constexpr int CHESS_SCORE_MIN = -10000;

// One engine object runs one search at a time. Separate games use separate engine objects; a search
// works on its own copies of the position, so the caller's position is never touched.
class CChessEngine {
 public:
  CChessEngine();
  virtual ~CChessEngine();
  CChessEngine(const CChessEngine&) = delete;
  CChessEngine& operator=(const CChessEngine&) = delete;

  void SetSearchWidth(int width) { width_ = width; }
  void SetSearchDepth(int depth) { depth_ = depth; }
  void SetLevel(int level);
  int GetSearchWidth() const { return width_; }
  int GetSearchDepth() const { return depth_; }

  // Lists the moves of `side` in generation order. Returns 1 when no move takes the enemy king, 0 when
  // one does; the list then ends with that move.
  int GenerateMoves(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side, CHESS_MOVE_LIST& moves) const;

  // Adds the coverage of every piece on the board to the tables (cleared by the caller).
  void ComputeAttacks(const CHESS_BOARD& board, const CHESS_PIECES& pieces, CHESS_COVERAGE& coverage) const;

  // Scores the position for `side`, the side to move there.
  int Evaluate(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side);

  // The value for `side` of moving `piece` to `to`, searched `depth` plies deep on a copy of the
  // position; `bound` is the best value the caller has so far. An invalid piece or square gives
  // CHESS_SCORE_MIN.
  int Search(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side, int piece, CHESS_SQUARE to, int bound,
             int depth);

  // Chooses the move of `side` on a copy of the position. Returns 1 when a move was chosen, 0 when
  // there is none or when `stop` was raised during the search (then piece is CHESS_NO_PIECE).
  int FindBestMove(const CHESS_BOARD& board, const CHESS_PIECES& pieces, int side, int& piece, CHESS_SQUARE& to,
                   const std::atomic<bool>* stop = nullptr);

  // Sorts entries lo..hi of the parallel arrays by score, highest first. Equal scores do not keep
  // their order; which of them survive the beam depends on this exact order.
  static void SortMoves(int* scores, int* pieces, CHESS_SQUARE* squares, int lo, int hi);

  // Search() calls made by the last FindBestMove or since ResetNodeCount.
  std::uint64_t GetNodeCount() const;
  void ResetNodeCount();
  // Whether the last FindBestMove was stopped before it finished.
  bool WasStopped() const;

 private:
  // The packed board the search runs on, its coverage tables and the search counters.
  struct Impl;

  int width_ = 8;
  int depth_ = 5;
  std::unique_ptr<Impl> impl_;
};
