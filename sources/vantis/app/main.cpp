// Vantis: the player in the interface box (app 27, as Dockel: a unit has one of the two).
#include <sources/source_app.h>

#include "vantis_dlg.h"

int main(int argc, char** argv) {
  CSourceAppOf<CVantisDlg> app(L"Vantis", APP_ID_PLAYER_DOCK);
  return AfxWinMain(argc, argv);
}
