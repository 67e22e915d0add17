// Dockel: the player dock's program (app 27). A second start brings the running one to the front.
#include <core/vemocore.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include "dockel_dlg.h"

namespace {

class CDockelApp : public CWinApp {
 public:
  CDockelApp() : CWinApp(L"Dockel") {}

  BOOL InitInstance() override {
    if (CVemoCore::IsAppRunning(APP_ID_PLAYER_DOCK)) {
      CVemoCore::SendAppMsg(APP_ID_PLAYER_DOCK, 0, CORE_CMD_SHOW);
      return FALSE;
    }
    CVemoCore::SetAppStatus(APP_ID_PLAYER_DOCK, APP_STATUS_RUNNING);
    CVemoSkins::Init();
    {
      CDockelDlg dialog;
      m_pMainWnd = &dialog;
      dialog.DoModal();
      m_pMainWnd = nullptr;
    }
    CVemoCore::SetAppMainWnd(APP_ID_PLAYER_DOCK, nullptr);
    CVemoCore::SetAppStatus(APP_ID_PLAYER_DOCK, APP_STATUS_NONE);
    return FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CDockelApp app;
  return AfxWinMain(argc, argv);
}
