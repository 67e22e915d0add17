// The working state of one CChessEngine: the packed board that a search makes and takes back moves
// on, the coverage tables of the evaluation, and the search counters.
#pragma once

#include <hanbora/chess_engine.h>

#include "packed_board.h"

struct CChessEngine::Impl {
  hanbora_detail::PackedBoard board;
  // Coverage of a position: for each piece its value (from its target count), its shares as a
  // defended and as an attacked piece, and the pieces it covers (bit b: the square of piece b);
  // hits[s][b] counts the pieces of side s that cover piece b.
  struct Coverage {
    int value[32];
    int defendShare[32];
    int attackShare[32];
    std::uint32_t covers[32];
    std::uint8_t hits[2][32];
  };
  // The position being evaluated.
  Coverage current;
  // The position before the last move, shared by the leaves that follow from it: a leaf only
  // rescans the pieces whose targets the move can have changed. readers[bit] holds the pieces that
  // looked at that square to find their targets.
  Coverage base;
  std::uint32_t readers[90];
  int width = 8;
  std::uint64_t nodes = 0;
  const std::atomic<bool>* stop = nullptr;
  bool stopped = false;

  // Scans the targets of one piece on the board: its value and shares, the pieces it covers, and
  // one more hit of its side on each of them.
  void ComputeCoverage(int id);
  int Evaluate(int side);
  // Empties the coverage tables: pieces off the board keep value 0 and are covered by nothing.
  void ClearCoverage();
  // Keeps the coverage of the current position as the base for the leaves searched from it.
  void BuildBase();
  // Evaluate() for the position reached by moving `piece` from `from` to `to` (taking `captured`)
  // from the base position; the move has been made on the board.
  int EvaluateAfterMove(int side, int piece, int from, int to, int captured);
  // The score from the coverage tables of the current position.
  int Score(int side);
  int SearchNode(int side, int piece, int to, int bound, int depth, bool baseIsParent);

  bool StopRequested() {
    if (!stopped && stop != nullptr && stop->load(std::memory_order_relaxed)) stopped = true;
    return stopped;
  }
};
