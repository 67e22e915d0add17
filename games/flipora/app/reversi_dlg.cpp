/*
 * Sits between the board window and the shared game screen. Commands and keys go down to
 * m_wndBoard as calls, while scores and status ids come back up as messages and end in the status
 * text. m_score is the one piece of state kept here: it holds the counts while a score is showing
 * and is empty while a table text is.
 */
#include "reversi_dlg.h"

#include <core/core_cmd.h>

#include "layout.h"

using namespace vemo::flipora;

const GAME_SETTINGS& vemo::flipora::ReversiSettings() {
  // Filled once, on the first call, so every caller gets a reference to the same object.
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
                                   On::Message<&CReversiDlg::OnAppMessage>(WM_CORE_COMMAND),
                                   On::Command<&CReversiDlg::OnNewGame>(IDC_GAME_NEW),
                                   On::Command<&CReversiDlg::OnUndo>(IDC_GAME_UNDO),
                               }};
  return map;
}

BOOL CReversiDlg::CreateBoard() {
  if (!m_wndBoard.Create(kBoardRect, this, IDC_REVERSI_BOARD)) return FALSE;
  m_wndBoard.SetLevel(GetLevel());
  ShowStatus(kTextStart);
  return TRUE;
}

void CReversiDlg::OnLevelChosen(int level) {
  m_wndBoard.SetLevel(level);
  SetLevel(level);
}

LRESULT CReversiDlg::OnScore(WPARAM white, LPARAM black) {
  if (white & kReversiShowScore) {
    // The low 16 bits drop the show flag: wParam 0x80000002 with lParam 5 gives the pair (5, 2),
    // black first, as the format text expects.
    m_score = std::pair{static_cast<int>(black & 0xFFFF), static_cast<int>(white & 0xFFFF)};
    ShowScore();
  } else {
    ShowStatus(kTextThinking);
  }
  return 0;
}

void CReversiDlg::ShowScore() {
  CString score;
  score.Format(GetGameString(kTextScore), m_score->first, m_score->second);
  SetStatusText(score);
}

void CReversiDlg::ShowStatus(int textId) {
  // Without this reset a later skin change would bring back the old score over the text.
  m_score.reset();
  SetStatus(textId);
}

LRESULT CReversiDlg::OnStatusText(WPARAM, LPARAM textId) {
  ShowStatus(static_cast<int>(textId));
  return 0;
}

// A language or skin change shows the status again in the new language, the score as well.
LRESULT CReversiDlg::OnAppMessage(WPARAM code, LPARAM value) {
  CGameDlg::OnAppMessage(code, value);
  if (code == CORE_CMD_REDRAW_SKIN || code == CORE_CMD_SKIN_CHANGED) {
    if (m_score) {
      ShowScore();
    } else {
      SetStatus(GetStatusId());
    }
  }
  return 0;
}

void CReversiDlg::OnNewGame() {
  m_wndBoard.NewGame();
  ShowStatus(kTextStart);
}

void CReversiDlg::OnUndo() { m_wndBoard.UndoMove(); }

BOOL CReversiDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case '1':
      case '2':
      // '3' - '1' gives level 2. These keys still go on to the base class, unlike Enter and the
      // arrows, which end here.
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
