// Vantis: the player in the interface box (app 27, as Dockel: a unit has one of the two). A second
// start brings the running one to the front.
#include <core/vemocore.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include "vantis_dlg.h"

namespace {

class CVantisApp : public CWinApp {
 public:
  CVantisApp() : CWinApp(L"Vantis") {}

  BOOL InitInstance() override {
    if (CVemoCore::IsAppRunning(APP_ID_PLAYER_DOCK)) {
      CVemoCore::SendAppMsg(APP_ID_PLAYER_DOCK, 0, CORE_CMD_SHOW);
      return FALSE;
    }
    CVemoCore::SetAppStatus(APP_ID_PLAYER_DOCK, APP_STATUS_RUNNING);
    CVemoSkins::Init();
    {
      CVantisDlg dialog;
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
  CVantisApp app;
  return AfxWinMain(argc, argv);
}
