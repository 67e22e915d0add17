// Confiva: the settings program.
#include "confiva_app.h"

int main(int argc, char** argv) {
  CConfivaApp app;
  return AfxWinMain(argc, argv);
}
