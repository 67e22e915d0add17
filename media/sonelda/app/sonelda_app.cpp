/*
 * Holds the running status for as long as the modal dialog is open; a second start finds it and
 * leaves.
 */
#include "sonelda_app.h"

#include <core/core_cmd.h>
#include <core/vemocore.h>

#include "layout.h"
#include "sonelda_dlg.h"

BOOL CSoneldaApp::InitInstance() {
  using vemo::sonelda::kAppId;
  if (CVemoCore::IsAppRunning(kAppId)) {
    CVemoCore::SendAppMsg(kAppId, 0, CORE_CMD_SHOW);
    return FALSE;
  }
  CVemoCore::SetAppStatus(kAppId, APP_STATUS_RUNNING);
  {
    CSoneldaDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }
  CVemoCore::SetAppMainWnd(kAppId, nullptr);
  CVemoCore::SetAppStatus(kAppId, APP_STATUS_NONE);
  // FALSE because DoModal has already run the message loop.
  return FALSE;
}
