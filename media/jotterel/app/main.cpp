// Jotterel: the picture viewer.
#include "picture_viewer_app.h"

int main(int argc, char** argv) {
  CPictureViewerApp app;
  return AfxWinMain(argc, argv);
}
