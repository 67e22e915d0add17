#include "reversi_dlg.h"

#include "layout.h"

using namespace vemo::flipora;

const GAME_SETTINGS& vemo::flipora::ReversiSettings() {
  static const GAME_SETTINGS settings = [] {
    GAME_SETTINGS s = kReversiSettings;
    s.texts = ReversiTexts();
    return s;
  }();
  return settings;
}

CReversiDlg::CReversiDlg() : CGameDlg(ReversiSettings()) {}

const CMessageMap& CReversiDlg::GetThisMessageMap() {
  static const CMessageMap map{&CGameDlg::GetThisMessageMap(),
                               {
                                   On::Message<&CReversiDlg::OnScore>(WM_REVERSI_SCORE),
                                   On::Message<&CReversiDlg::OnStatusText>(WM_REVERSI_STATUS),
                                   On::Command<&CReversiDlg::OnNewGame>(IDC_GAME_NEW),
                                   On::Command<&CReversiDlg::OnUndo>(IDC_GAME_UNDO),
                               }};
  return map;
}

BOOL CReversiDlg::CreateBoard() {
  if (!m_wndBoard.Create(kBoardRect, this, IDC_REVERSI_BOARD)) return FALSE;
  m_wndBoard.SetLevel(GetLevel());
  SetStatus(kTextStart);
  return TRUE;
}

void CReversiDlg::OnLevelChosen(int level) {
  m_wndBoard.SetLevel(level);
  SetLevel(level);
}

LRESULT CReversiDlg::OnScore(WPARAM white, LPARAM black) {
  if (white & kReversiShowScore) {
    CString score;
    score.Format(GetGameString(kTextScore), static_cast<int>(black & 0xFFFF), static_cast<int>(white & 0xFFFF));
    SetStatusText(score);
  } else {
    SetStatus(kTextThinking);
  }
  return 0;
}

LRESULT CReversiDlg::OnStatusText(WPARAM, LPARAM textId) {
  SetStatus(static_cast<int>(textId));
  return 0;
}

void CReversiDlg::OnNewGame() {
  m_wndBoard.NewGame();
  SetStatus(kTextStart);
}

void CReversiDlg::OnUndo() { m_wndBoard.UndoMove(); }

BOOL CReversiDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case '1':
      case '2':
      case '3': OnLevelChosen(static_cast<int>(msg->wParam - '1')); break;
      case '0': OnNewGame(); break;
      case VK_BACK: OnUndo(); break;
      case VK_RETURN:
      case VK_LEFT:
      case VK_RIGHT:
      case VK_UP:
      case VK_DOWN: m_wndBoard.OnCursorKey(static_cast<UINT>(msg->wParam)); return TRUE;
      default: break;
    }
  }
  return CGameDlg::PreTranslateMessage(msg);
}
