// CSourceApp: the program around a source's one dialog. A second start brings the running one to the
// front; otherwise the program marks itself running, loads the skin, runs its dialog to the end and
// clears its window and status.
#pragma once

#include <core/vemocore.h>
#include <mfc/dialog.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

class CSourceApp : public CWinApp {
 public:
  CSourceApp(LPCWSTR name, int appId) : CWinApp(name), m_nAppId(appId) {}

  BOOL InitInstance() override {
    if (CVemoCore::IsAppRunning(m_nAppId)) {
      CVemoCore::SendAppMsg(m_nAppId, 0, CORE_CMD_SHOW);
      return FALSE;
    }
    CVemoCore::SetAppStatus(m_nAppId, APP_STATUS_RUNNING);
    CVemoSkins::Init();
    RunDialog();
    CVemoCore::SetAppMainWnd(m_nAppId, nullptr);
    CVemoCore::SetAppStatus(m_nAppId, APP_STATUS_NONE);
    return FALSE;
  }

 protected:
  // Makes the dialog and hands it to RunModal.
  virtual void RunDialog() = 0;
  void RunModal(CDialog& dialog) {
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }

 private:
  int m_nAppId;
};

// A source whose dialog needs nothing from the command line.
template <class TDialog>
class CSourceAppOf : public CSourceApp {
 public:
  using CSourceApp::CSourceApp;

 protected:
  void RunDialog() override {
    TDialog dialog;
    RunModal(dialog);
  }
};
