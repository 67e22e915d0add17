/*
 * Keeps one game between a human and the computer, from the start position through applied moves
 * to taking moves back. The piece list is the master record: each change is made there, and the
 * board is then rebuilt from it. Every applied move goes on a history, which is what a later undo
 * reads.
 */
#include <hanbora/chess_game.h>

void CChessGame::InitPosition() {
  for (int id = 0; id < CHESS_PIECE_COUNT; ++id) pieces_[id] = kChessStartSquares[id];
  RebuildBoard();
  sideToMove_ = CHESS_SIDE_RED;
  computerSide_ = CHESS_SIDE_BLACK;
  selected_ = CHESS_NO_PIECE;
  lastFrom_ = {0, 0};
  lastTo_ = {0, 0};
  gameOver_ = false;
  outcome_ = CHESS_OUTCOME_NONE;
  historyCount_ = 0;
  ++generation_;
}

int CChessGame::MakeMove(int piece, int x, int y) {
  if (gameOver_) return 0;
  if (historyCount_ == kHistoryCapacity) historyCount_ = 0;
  if (piece < 0 || piece >= CHESS_PIECE_COUNT) return 0;
  const CHESS_SQUARE from = pieces_[piece];
  const CHESS_SQUARE to{x, y};
  if (!IsLegalMove(board_, piece, from, to)) return 0;

  const int captured = board_[x][y];
  history_[historyCount_++] = {piece, from, to, captured};
  // An x of 0 marks a piece as off the board.
  if (captured != CHESS_NO_PIECE) pieces_[captured].x = 0;
  lastFrom_ = from;
  lastTo_ = to;
  pieces_[piece] = to;
  RebuildBoard();
  sideToMove_ = 1 - sideToMove_;
  selected_ = CHESS_NO_PIECE;

  // The side has already switched, so this looks at the opponent's king: the game ends by its
  // capture.
  if (pieces_[ChessKingOf(sideToMove_)].x == 0) {
    outcome_ = sideToMove_ != computerSide_ ? CHESS_OUTCOME_COMPUTER_WINS : CHESS_OUTCOME_HUMAN_WINS;
    gameOver_ = true;
  } else {
    outcome_ = sideToMove_ == computerSide_ ? CHESS_OUTCOME_COMPUTER_TO_MOVE : CHESS_OUTCOME_HUMAN_TO_MOVE;
  }
  return 1;
}

int CChessGame::UndoMove() {
  // Two moves go back together, newest first, so the side to move stays the same.
  if (sideToMove_ == CHESS_SIDE_BLACK || historyCount_ < 2) return 0;
  for (int n = 0; n < 2; ++n) {
    const CHESS_HISTORY_ENTRY& move = history_[historyCount_ - 1 - n];
    pieces_[move.piece] = move.from;
    if (move.captured != CHESS_NO_PIECE) pieces_[move.captured] = move.to;
    lastFrom_ = move.from;
    lastTo_ = move.to;
    selected_ = move.piece;
  }
  RebuildBoard();
  historyCount_ -= 2;
  gameOver_ = false;
  return 1;
}
