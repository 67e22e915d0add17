// The start of a board game: one copy at a time, marked running in Core's registry while its screen
// is up.
#pragma once

#include <games/game_dlg.h>
#include <mfc/winapp.h>

#include <memory>

class CGameApp : public CWinApp {
 public:
  CGameApp(const wchar_t* name, int appId) : CWinApp(name), m_nAppId(appId) {}

  // A second copy brings the running one to the front and ends at once; otherwise the game's
  // screen runs until it is closed.
  BOOL InitInstance() override;

 protected:
  virtual std::unique_ptr<CGameDlg> CreateGameDialog() = 0;

 private:
  int m_nAppId;
};
