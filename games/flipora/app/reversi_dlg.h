// CReversiDlg: Flipora's screen, the shared game screen with the Reversi board, its texts, the
// score and status from the board, and the keys.
#pragma once

#include <games/game_dlg.h>

#include "reversi_board_wnd.h"

#include <optional>
#include <utility>

class CReversiDlg : public CGameDlg {
 public:
  CReversiDlg();

  CReversiBoardWnd& GetBoard() { return m_wndBoard; }
  BOOL PreTranslateMessage(MSG* msg) override;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL CreateBoard() override;
  void OnLevelChosen(int level) override;

  LRESULT OnScore(WPARAM white, LPARAM black);
  LRESULT OnStatusText(WPARAM, LPARAM textId);
  LRESULT OnAppMessage(WPARAM code, LPARAM value);
  void OnNewGame();
  void OnUndo();

 private:
  // The status as a text of the table, or the score (black, white) formatted with one.
  void ShowStatus(int textId);
  void ShowScore();

  CReversiBoardWnd m_wndBoard;
  std::optional<std::pair<int, int>> m_score;
};
