// The state of one game of Chinese chess between the human (red) and the computer (black): pieces,
// board, side to move, selection, last move, history, and the rules of making and taking back moves.
// The board window owns one and draws it; the computer's move is searched on copies of it.
#pragma once

#include <hanbora/chess_types.h>

#include <array>
#include <cstdint>

struct CHESS_HISTORY_ENTRY {
  int piece = CHESS_NO_PIECE;
  CHESS_SQUARE from;
  CHESS_SQUARE to;
  int captured = CHESS_NO_PIECE;
};

// What the last made move led to, for the status text the window reports.
enum CHESS_OUTCOME {
  CHESS_OUTCOME_NONE,              // no move made yet
  CHESS_OUTCOME_HUMAN_TO_MOVE,     // the computer moved; the human's turn
  CHESS_OUTCOME_COMPUTER_TO_MOVE,  // the human moved; the computer's move is to be started
  CHESS_OUTCOME_HUMAN_WINS,        // the black king was taken
  CHESS_OUTCOME_COMPUTER_WINS,     // the red king was taken
};

class CChessGame {
 public:
  static constexpr int kHistoryCapacity = 1000;

  CChessGame() { InitPosition(); }

  // The starting position, red to move, nothing selected, no last move, empty history, game not over.
  // Every call starts a new game generation, so that a computer move searched for an earlier game
  // can be recognised and dropped.
  void InitPosition();
  void RebuildBoard() { RebuildChessBoard(pieces_, board_); }

  static bool IsValidSquare(int type, CHESS_SQUARE square) { return IsValidChessSquare(type, square); }
  static bool IsLegalMove(const CHESS_BOARD& board, int piece, CHESS_SQUARE from, CHESS_SQUARE to) {
    return IsLegalChessMove(board, piece, from, to);
  }

  // Moves the piece to (x, y). Returns 1 when the move was made, 0 when it was refused (game over or
  // an illegal move); a refused move changes nothing but, with a full history, the history count.
  int MakeMove(int piece, int x, int y);
  // Takes back the last two moves (the computer's reply and the human's move before it). Refused
  // (returns 0) while black is to move or with fewer than two recorded moves.
  int UndoMove();

  int GetSideToMove() const { return sideToMove_; }
  int GetComputerSide() const { return computerSide_; }
  const CHESS_BOARD& GetBoard() const { return board_; }
  const CHESS_PIECES& GetPieces() const { return pieces_; }
  int PieceAt(int x, int y) const { return board_[x][y]; }
  int GetSelected() const { return selected_; }
  void SetSelected(int piece) { selected_ = piece; }
  CHESS_SQUARE GetLastFrom() const { return lastFrom_; }
  CHESS_SQUARE GetLastTo() const { return lastTo_; }
  bool IsGameOver() const { return gameOver_; }
  void SetGameOver(bool over) { gameOver_ = over; }
  CHESS_OUTCOME GetLastOutcome() const { return outcome_; }
  int GetHistoryCount() const { return historyCount_; }
  const CHESS_HISTORY_ENTRY& GetHistory(int index) const { return history_[index]; }
  std::uint32_t GetGeneration() const { return generation_; }

 private:
  CHESS_PIECES pieces_{};
  CHESS_BOARD board_{};
  int sideToMove_ = CHESS_SIDE_RED;
  int computerSide_ = CHESS_SIDE_BLACK;
  int selected_ = CHESS_NO_PIECE;
  CHESS_SQUARE lastFrom_;
  CHESS_SQUARE lastTo_;
  bool gameOver_ = false;
  CHESS_OUTCOME outcome_ = CHESS_OUTCOME_NONE;
  std::array<CHESS_HISTORY_ENTRY, kHistoryCapacity> history_{};
  int historyCount_ = 0;
  std::uint32_t generation_ = 0;
};
