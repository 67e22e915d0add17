// vemo-controldemo: every control of the system on one screen, for looking at and for the
// screenshot test. The skin comes from \Vemo\Skins under VEMO_ROOT like every program's.
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include "demo_dialog.h"

namespace {

class CDemoApp : public CWinApp {
 public:
  CDemoApp() : CWinApp(L"vemo-controldemo") {}

  BOOL InitInstance() override {
    CVemoSkins::Init();
    vemo::controldemo::CDemoDialog dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CDemoApp app;
  return AfxWinMain(argc, argv);
}
