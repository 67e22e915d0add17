/*
 * The viewer runs as a modal dialog inside InitInstance, so FALSE is returned on both paths and no
 * main message loop follows; the running status brackets the dialog's lifetime.
 */
#include "picture_viewer_app.h"

#include <core/core_cmd.h>
#include <core/vemocore.h>

#include "layout.h"
#include "picture_viewer_dlg.h"

BOOL CPictureViewerApp::InitInstance() {
  using vemo::jotterel::kAppId;
  if (CVemoCore::IsAppRunning(kAppId)) {
    CVemoCore::SendAppMsg(kAppId, 0, CORE_CMD_SHOW);
    return FALSE;
  }
  CVemoCore::SetAppStatus(kAppId, APP_STATUS_RUNNING);
  {
    CPictureViewerDlg viewer;
    m_pMainWnd = &viewer;
    viewer.DoModal();
    m_pMainWnd = nullptr;
  }
  CVemoCore::SetAppMainWnd(kAppId, nullptr);
  CVemoCore::SetAppStatus(kAppId, APP_STATUS_NONE);
  return FALSE;
}
