/*
 * Runs the settings dialog as a single instance.
 */
#include "confiva_app.h"

#include <base/vpath.h>
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <skins/vemo_skins.h>

#include "confiva_dlg.h"

// Returns FALSE on both paths: the modal dialog has run its own message loop, so the application's
// loop must not start. The inner block destroys the dialog before the status is cleared.
BOOL CConfivaApp::InitInstance() {
  if (CVemoCore::IsAppRunning(APP_ID_SETTINGS)) {
    CVemoCore::SendAppMsg(APP_ID_SETTINGS, 0, CORE_CMD_SHOW);
    return FALSE;
  }
  CVemoCore::SetAppStatus(APP_ID_SETTINGS, APP_STATUS_RUNNING);
  CVemoSkins::Init();
  {
    CConfivaDlg dialog(vemo::confiva::CoreConfivaHost());
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }
  CVemoCore::SetAppMainWnd(APP_ID_SETTINGS, nullptr);
  CVemoCore::SetAppStatus(APP_ID_SETTINGS, APP_STATUS_NONE);
  return FALSE;
}
