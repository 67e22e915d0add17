// Radio: the FM/AM radio program. A second start only brings the running one to the front.
#include <core/vemocore.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include "radio_dlg.h"

namespace {

class CRadioApp : public CWinApp {
 public:
  CRadioApp() : CWinApp(L"Radio") {}

  BOOL InitInstance() override {
    if (CVemoCore::IsAppRunning(APP_ID_RADIO)) {
      CVemoCore::SendAppMsg(APP_ID_RADIO, 0, CORE_CMD_SHOW);
      return FALSE;
    }
    CVemoCore::SetAppStatus(APP_ID_RADIO, APP_STATUS_RUNNING);
    CVemoSkins::Init();
    {
      CRadioDlg dialog;
      m_pMainWnd = &dialog;
      dialog.DoModal();
      m_pMainWnd = nullptr;
    }
    CVemoCore::SetAppStatus(APP_ID_RADIO, APP_STATUS_NONE);
    return FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CRadioApp app;
  return AfxWinMain(argc, argv);
}
