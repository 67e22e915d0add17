// Sonelda: the audio player.
#include "sonelda_app.h"

int main(int argc, char** argv) {
  CSoneldaApp app;
  return AfxWinMain(argc, argv);
}
