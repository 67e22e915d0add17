// Flipora: Reversi against the computer.
#include <core/coretypes.h>
#include <games/game_app.h>

#include "reversi_dlg.h"

namespace {

class CReversiApp : public CGameApp {
 public:
  CReversiApp() : CGameApp(L"Flipora", APP_ID_REVERSI) {}

 protected:
  std::unique_ptr<CGameDlg> CreateGameDialog() override { return std::make_unique<CReversiDlg>(); }
};

}  // namespace

int main(int argc, char** argv) {
  // AfxWinMain is not handed the application object, so it must be constructed before the call and
  // live until that returns.
  CReversiApp app;
  return AfxWinMain(argc, argv);
}
