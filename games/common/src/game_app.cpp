/*
 * Runs the game's whole life inside InitInstance: DoModal returns once the screen has ended, so
 * FALSE is returned with no main message loop left to run.
 */
#include <core/vemocore.h>
#include <games/game_app.h>

BOOL CGameApp::InitInstance() {
  if (CVemoCore::IsAppRunning(m_nAppId)) {
    CVemoCore::SendAppMsg(m_nAppId, 0, CORE_CMD_SHOW);
    return FALSE;
  }
  CVemoCore::SetAppStatus(m_nAppId, APP_STATUS_RUNNING);
  {
    const std::unique_ptr<CGameDlg> dialog = CreateGameDialog();
    m_pMainWnd = dialog.get();
    dialog->DoModal();
    m_pMainWnd = nullptr;
  }
  CVemoCore::SetAppStatus(m_nAppId, APP_STATUS_NONE);
  return FALSE;
}
