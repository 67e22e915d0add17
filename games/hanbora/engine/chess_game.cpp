#include <hanbora/chess_game.h>

void CChessGame::InitPosition() {
  for (int id = 0; id < CHESS_PIECE_COUNT; ++id) m_pieces[id] = kChessStartSquares[id];
  RebuildBoard();
  m_sideToMove = CHESS_SIDE_RED;
  m_computerSide = CHESS_SIDE_BLACK;
  m_selected = CHESS_NO_PIECE;
  m_lastFrom = {0, 0};
  m_lastTo = {0, 0};
  m_gameOver = false;
  m_outcome = CHESS_OUTCOME_NONE;
  m_historyCount = 0;
  ++m_generation;
}

int CChessGame::MakeMove(int piece, int x, int y) {
  if (m_gameOver) return 0;
  if (m_historyCount == kHistoryCapacity) m_historyCount = 0;
  if (piece < 0 || piece >= CHESS_PIECE_COUNT) return 0;
  const CHESS_SQUARE from = m_pieces[piece];
  const CHESS_SQUARE to{x, y};
  if (!IsLegalMove(m_board, piece, from, to)) return 0;

  const int captured = m_board[x][y];
  m_history[m_historyCount++] = {piece, from, to, captured};
  if (captured != CHESS_NO_PIECE) m_pieces[captured].x = 0;
  m_lastFrom = from;
  m_lastTo = to;
  m_pieces[piece] = to;
  RebuildBoard();
  m_sideToMove = 1 - m_sideToMove;
  m_selected = CHESS_NO_PIECE;

  if (m_pieces[ChessKingOf(m_sideToMove)].x == 0) {
    m_outcome = m_sideToMove != m_computerSide ? CHESS_OUTCOME_COMPUTER_WINS : CHESS_OUTCOME_HUMAN_WINS;
    m_gameOver = true;
  } else {
    m_outcome = m_sideToMove == m_computerSide ? CHESS_OUTCOME_COMPUTER_TO_MOVE : CHESS_OUTCOME_HUMAN_TO_MOVE;
  }
  return 1;
}

int CChessGame::UndoMove() {
  if (m_sideToMove == CHESS_SIDE_BLACK || m_historyCount < 2) return 0;
  for (int n = 0; n < 2; ++n) {
    const CHESS_HISTORY_ENTRY& move = m_history[m_historyCount - 1 - n];
    m_pieces[move.piece] = move.from;
    if (move.captured != CHESS_NO_PIECE) m_pieces[move.captured] = move.to;
    m_lastFrom = move.from;
    m_lastTo = move.to;
    m_selected = move.piece;
  }
  RebuildBoard();
  m_historyCount -= 2;
  m_gameOver = false;
  return 1;
}
