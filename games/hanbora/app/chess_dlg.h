// CChessDlg: Hanbora's screen, the shared game screen with the chess board, its texts, and levels
// that set the engine's beam width and depth.
#pragma once

#include <games/game_dlg.h>

#include "chess_board_wnd.h"

class CChessDlg : public CGameDlg {
 public:
  CChessDlg();

  CChessBoardWnd& GetBoard() { return m_wndBoard; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL CreateBoard() override;
  // While the computer moves, taps on the screen (the levels) are ignored altogether.
  bool AcceptsDialogTaps() const override;
  void OnLevelChosen(int level) override;

  LRESULT OnGameStatus(WPARAM, LPARAM textId);
  void OnNewGame();
  void OnUndo();

 private:
  CChessBoardWnd m_wndBoard;
};
