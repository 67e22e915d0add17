// vemo-controldemo: every control of the system on one screen, for looking at and for the
// screenshot test. The skin comes from \Vemo\Skins under VEMO_ROOT like every program's.
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>
#include <win/headless.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "demo_dialog.h"

namespace {

class CDemoApp : public CWinApp {
 public:
  CDemoApp() : CWinApp(L"vemo-controldemo") {}

  BOOL InitInstance() override {
    // Shown on no display, the screen could be neither seen nor closed: the program would never end.
    const char* asked = std::getenv("VEMO_DISPLAY");
    if (vemo::win::CurrentHeadless() != nullptr && !(asked && std::strcmp(asked, "headless") == 0)) {
      std::fputs("vemo-controldemo: no display to show the screen on (set DISPLAY)\n", stderr);
      noDisplay_ = true;
      return FALSE;
    }
    CVemoSkins::Init();
    vemo::controldemo::CDemoDialog dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
  }
  int ExitInstance() override { return noDisplay_ ? 1 : CWinApp::ExitInstance(); }

 private:
  bool noDisplay_ = false;
};

}  // namespace

constexpr char kUsage[] =
    "usage: vemo-controldemo [--help]\n"
    "Shows every control of the system on one screen of the X display named by DISPLAY, with the skin\n"
    "of \\Vemo\\Skins under VEMO_ROOT. VEMO_DISPLAY=headless runs it without a display (for tests).\n";

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  CDemoApp app;
  return AfxWinMain(argc, argv);
}
