// Tracewin: the trace console.
#include "tracewin_app.h"

int main(int argc, char** argv) {
  CTracewinApp app;
  return AfxWinMain(argc, argv);
}
