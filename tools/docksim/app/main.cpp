// vemo-docksim: a simulated player dock on a pseudo-terminal. Prints the device path on its first line
// (for VEMO_COM5) and then every frame with its time in milliseconds, "<" for requests and ">" for what
// the dock sent.
//
//   vemo-docksim [--playing | --paused | --stopped] [--baud N] [--fail-probes N] [--records N]
//
// --records N puts N records into category 1 (for trying long lists); the default catalogue has a few
// records in every category.
#include "docksim/dock_simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  using namespace vemo::docksim;
  std::string start = "stopped";
  unsigned baud = 0;
  int failProbes = 0;
  int records = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--playing" || arg == "--paused" || arg == "--stopped") {
      start = arg.substr(2);
    } else if (arg == "--baud" && hasValue) {
      baud = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--fail-probes" && hasValue) {
      failProbes = std::atoi(argv[++i]);
    } else if (arg == "--records" && hasValue) {
      records = std::atoi(argv[++i]);
    } else {
      std::cerr << "usage: vemo-docksim [--playing | --paused | --stopped] [--baud N] [--fail-probes N] "
                   "[--records N]\n";
      return 2;
    }
  }
  DockSimulator dock(records > 0 ? LargeCatalogue(1, records) : DefaultCatalogue());
  if (!dock.IsReady()) {
    std::cerr << "vemo-docksim: no pseudo-terminal\n";
    return 1;
  }
  if (start != "stopped") dock.SetPlaying(1, 0, 0, start == "paused");
  dock.SetBaud(baud);
  dock.FailProbes(failProbes);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << dock.DevicePath() << std::endl;

  const auto begin = std::chrono::steady_clock::now();
  std::size_t shown = 0;
  while (!g_stop) {
    dock.WaitFor([&](const std::vector<FrameRecord>& f) { return f.size() > shown; }, std::chrono::milliseconds(200));
    const auto frames = dock.Frames();
    for (; shown < frames.size(); ++shown) {
      const auto& f = frames[shown];
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(f.at - begin).count();
      std::printf("%lld %c", static_cast<long long>(ms), f.fromDock ? '>' : '<');
      for (auto b : f.payload) std::printf(" %02X", b);
      std::printf("\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
