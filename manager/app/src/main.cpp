// Manager: the program the unit starts first.
#include "manager/app/signal_watcher.h"
#include "manager_app.h"

int main(int argc, char** argv) {
  // Before any thread exists, so that only the watcher takes them.
  vemo::manager::CSignalWatcher::BlockExitSignals();
  CManagerApp app;
  return AfxWinMain(argc, argv);
}
