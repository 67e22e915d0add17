/*
 * Puts the board into the shared game screen and passes traffic both ways: new game, undo and
 * level go down to the board, and status ids sent up by the board become the text shown. The side
 * to move decides whether taps outside the board count.
 */
#include "chess_dlg.h"

#include "layout.h"

using namespace vemo::hanbora;

const GAME_SETTINGS& vemo::hanbora::ChessSettings() {
  static const GAME_SETTINGS settings = [] {
    GAME_SETTINGS s = kChessSettings;
    s.texts = ChessTexts();
    return s;
  }();
  return settings;
}

CChessDlg::CChessDlg() : CGameDlg(ChessSettings()) {}

const CMessageMap& CChessDlg::GetThisMessageMap() {
  static const CMessageMap map{&CGameDlg::GetThisMessageMap(),
                               {
                                   On::Message<&CChessDlg::OnGameStatus>(WM_CHESS_STATUS),
                                   On::Command<&CChessDlg::OnNewGame>(IDC_GAME_NEW),
                                   On::Command<&CChessDlg::OnUndo>(IDC_GAME_UNDO),
                               }};
  return map;
}

BOOL CChessDlg::CreateBoard() {
  if (!m_wndBoard.Create(this, IDC_CHESS_BOARD)) return FALSE;
  // Create sets level 2 on its own, so the dialog's level can only be applied after it.
  m_wndBoard.SetSearchLevel(GetLevel());
  SetStatus(kTextStart);
  return TRUE;
}

bool CChessDlg::AcceptsDialogTaps() const { return m_wndBoard.GetSideToMove() != CHESS_SIDE_BLACK; }

void CChessDlg::OnLevelChosen(int level) {
  m_wndBoard.SetSearchLevel(level);
  SetLevel(level);
}

LRESULT CChessDlg::OnGameStatus(WPARAM, LPARAM textId) {
  SetStatus(static_cast<int>(textId));
  return 0;
}

void CChessDlg::OnNewGame() {
  m_wndBoard.NewGame();
  SetStatus(kTextStart);
}

void CChessDlg::OnUndo() { m_wndBoard.UndoMove(); }
