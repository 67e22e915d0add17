// Reversi board, moves and move history.
//
// The board is a 10 x 10 byte grid indexed row * 10 + column; rows and columns 1..8 are the playing
// squares (indices 11..88) and the frame around them holds kBorder, so a walk in any direction stops at
// the edge without a bounds check.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace flipora {

inline constexpr uint8_t kEmpty = 0;
inline constexpr uint8_t kBlack = 1;
inline constexpr uint8_t kWhite = 2;
inline constexpr uint8_t kBorder = 0xFF;

inline constexpr int kBoardCells = 100;
inline constexpr int kFirstSquare = 11;
inline constexpr int kLastSquare = 88;
inline constexpr int kMaxHistory = 64;

// Index steps of the eight directions, in the order moves list their flips.
inline constexpr std::array<int, 8> kDirections = {-11, 11, -9, 9, -1, 1, -10, 10};

using Board = std::array<uint8_t, kBoardCells>;

// The played square first, then every disc it flips (direction by direction, nearest first).
// No move can flip more than 24 discs, so 32 entries always suffice.
using MoveList = std::array<uint16_t, 32>;

constexpr uint8_t Opponent(uint8_t colour) { return static_cast<uint8_t>(~colour & 3); }
constexpr int SquareAt(int row, int column) { return row * 10 + column; }

// Told about every disc a move sets: index 0 is the placed disc, the others are its flips in list order.
class DiscObserver {
 public:
  virtual void DiscChanged(uint16_t square, uint8_t colour, uint16_t index) = 0;

 protected:
  ~DiscObserver() = default;
};

// Ply counter and depth limit of the running search, and the number of nodes it visited. A search
// given a stop flag looks at it now and then and, once it is raised, gives up and sets `stopped`;
// its score and move are then of no use.
struct SearchState {
  uint8_t computerColour = kWhite;
  uint8_t depthLimit = 0;
  uint8_t ply = 0;
  uint64_t nodes = 0;
  const std::atomic<bool>* stop = nullptr;
  bool stopped = false;
};

// One game at a time: the board the game is played on and everything the program keeps about it.
struct ReversiGame {
  Board board{};
  uint8_t computerColour = kWhite;
  uint8_t movesPlayed = 0;
  // Squares played, passes not recorded; historyColour keeps who played each, so a replay after a
  // pass gives every move its own colour.
  std::array<uint16_t, kMaxHistory> history{};
  std::array<uint8_t, kMaxHistory> historyColour{};
  bool gameOver = false;
  uint8_t level = 1;  // 0 Easy, 1 Normal, 2 Hard
  SearchState search;
};

// Game results, from the computer's side.
inline constexpr int kResultComputerWins = 3;
inline constexpr int kResultHumanWins = 4;
inline constexpr int kResultDraw = 5;

// Empties the board, frames it, sets up the four centre discs; no moves played, computer plays white.
void InitBoard(ReversiGame& game);
// The same set-up on a bare board.
void InitBoard(Board& board);

// The first move of `colour` at or after `start` in index order; fills `list` and returns 1 + the number
// of flipped discs, or 0 when there is none.
int FindNextMove(const Board& board, int start, uint8_t colour, MoveList& list);

// True when `colour` has any move.
bool HasMove(const Board& board, uint8_t colour);

// Plays `square` for `colour` and records it; returns 1 when played, 0 (nothing changed) when the
// square is not a legal move of `colour`.
int PlayMove(ReversiGame& game, int square, uint8_t colour, DiscObserver* window = nullptr);

void CountDiscs(const Board& board, uint16_t& white, uint16_t& black);

// Discs of `colour` minus discs of its opponent.
int16_t DiscBalance(const Board& board, uint8_t colour);

// 3 when the computer has more discs, 4 when fewer, 5 when equal; marks the game over.
int GetGameResult(ReversiGame& game);

// Rebuilds the board from the first `count` recorded moves (each with its recorded colour), keeping the
// computer's colour; the history then holds the replayed moves. Returns the colour to move next: the
// colour of the first move taken back, or the opponent of the last replayed mover when none was.
uint8_t ReplayHistory(ReversiGame& game, int count);

}  // namespace flipora
