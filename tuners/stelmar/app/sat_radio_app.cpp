// Stelmar: the satellite tuner program (app 35). A running instance is brought to the front instead.
#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include "sat_radio_dlg.h"

namespace {

class CSatRadioApp : public CWinApp {
 public:
  CSatRadioApp() : CWinApp(L"Stelmar") {}

  BOOL InitInstance() override {
    if (CVemoCore::IsAppRunning(APP_ID_SATELLITE_TUNER)) {
      CVemoCore::SendAppMsg(APP_ID_SATELLITE_TUNER, 0, CORE_CMD_SHOW);
      return FALSE;
    }
    CVemoCore::SetAppStatus(APP_ID_SATELLITE_TUNER, APP_STATUS_RUNNING);
    CVemoSkins::Init();
    vemo::stelmar::SatTunerParts parts;
    // The reader tells Manager that the receiver's line is in use.
    parts.link.readerStarted = [] {
      CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_SATELLITE_TUNER, CORE_CMD_ACCESSORY_ON);
    };
    {
      CSatRadioDlg dialog(std::move(parts));
      m_pMainWnd = &dialog;
      dialog.DoModal();
      m_pMainWnd = nullptr;
    }
    CVemoCore::SetAppStatus(APP_ID_SATELLITE_TUNER, APP_STATUS_NONE);
    return FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CSatRadioApp app;
  return AfxWinMain(argc, argv);
}
