// Telephone: the hands-free phone on the Bluetooth module.
#include "telephone_app.h"

int main(int argc, char** argv) {
  CTelephoneApp app;
  return AfxWinMain(argc, argv);
}
