// Cinevo: the video player.
#include "cinevo_app.h"

int main(int argc, char** argv) {
  CCinevoApp app;
  return AfxWinMain(argc, argv);
}
