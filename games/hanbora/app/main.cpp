// Hanbora: Chinese chess against the computer.
#include <core/coretypes.h>
#include <games/game_app.h>

#include "chess_dlg.h"

namespace {

class CChessApp : public CGameApp {
 public:
  CChessApp() : CGameApp(L"Hanbora", APP_ID_CHESS) {}

 protected:
  std::unique_ptr<CGameDlg> CreateGameDialog() override { return std::make_unique<CChessDlg>(); }
};

}  // namespace

int main(int argc, char** argv) {
  // The application object has to exist before AfxWinMain runs, since the framework finds it
  // through AfxGetApp and starts it from there.
  CChessApp app;
  return AfxWinMain(argc, argv);
}
