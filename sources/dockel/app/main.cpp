// Dockel: the player dock's program (app 27).
#include <sources/source_app.h>

#include "dockel_dlg.h"

int main(int argc, char** argv) {
  CSourceAppOf<CDockelDlg> app(L"Dockel", APP_ID_PLAYER_DOCK);
  return AfxWinMain(argc, argv);
}
