// vemo-satsim: a satellite receiver on a pseudo-terminal. Prints the device path on its first line, then
// serves until SIGINT or SIGTERM.
//   vemo-satsim [--channels FILE] [--script FILE] [--song-period MS] [--status-period MS] [--no-box]
// Unless --no-box is given, the receiver's interface box with a player in it shares the line, as on
// the unit: it answers the box requests and sends its status frame every second.
#include "satsim/box_model.h"
#include "satsim/sat_script.h"
#include "satsim/sat_simulator.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};  // set from the signal handler

void OnSignal(int) { g_stop.store(true); }

bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

int Usage() {
  std::fputs(
      "usage: vemo-satsim [--channels FILE] [--script FILE] [--song-period MS] [--status-period MS] [--no-box]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string channels, script;
  long songMs = 20000, statusMs = 15000;
  bool box = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-box") {
      box = false;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--channels") {
      if (!ReadFile(value, channels)) return std::fprintf(stderr, "vemo-satsim: cannot read %s\n", value), 1;
    } else if (arg == "--script") {
      if (!ReadFile(value, script)) return std::fprintf(stderr, "vemo-satsim: cannot read %s\n", value), 1;
    } else if (arg == "--song-period") {
      songMs = std::strtol(value, nullptr, 10);
    } else if (arg == "--status-period") {
      statusMs = std::strtol(value, nullptr, 10);
    } else {
      return Usage();
    }
  }

  struct sigaction action {};
  action.sa_handler = OnSignal;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  vemo::satsim::SatSimulator sim;
  if (!sim.IsReady()) {
    std::fputs("vemo-satsim: no pseudo-terminal\n", stderr);
    return 1;
  }
  if (!channels.empty()) {
    std::string error;
    if (!sim.WithReceiver([&](vemo::satsim::SatReceiver& r) { return r.LoadChannels(channels, &error); })) {
      std::fprintf(stderr, "vemo-satsim: channels: %s\n", error.c_str());
      return 1;
    }
  }
  sim.SetPeriods(std::chrono::milliseconds(songMs > 0 ? songMs : 0),
                 std::chrono::milliseconds(statusMs > 0 ? statusMs : 0));
  std::mutex boxMutex;
  vemo::satsim::BoxModel boxModel;
  std::thread boxTicker;
  if (box) {
    sim.SetSecondPeer(vemo::satsim::IsBoxCode, [&](const vemo::satsim::Bytes& payload) {
      std::lock_guard lock(boxMutex);
      return boxModel.Answer(payload);
    });
    boxTicker = std::thread([&] {
      while (!g_stop.load()) {
        for (int i = 0; i < 20 && !g_stop.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        vemo::satsim::Bytes status;
        {
          std::lock_guard lock(boxMutex);
          boxModel.Tick();
          status = boxModel.StatusPayload();
        }
        sim.SendPayload(status);
      }
    });
  }
  std::printf("%s\n", sim.DevicePath().c_str());
  std::fflush(stdout);

  int result = 0;
  if (!script.empty()) {
    std::string error;
    if (!vemo::satsim::RunSatScript(sim, script, g_stop, &error)) {
      std::fprintf(stderr, "vemo-satsim: script: %s\n", error.c_str());
      result = 1;
      g_stop.store(true);
    }
  }
  while (!g_stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (boxTicker.joinable()) boxTicker.join();
  sim.SetSecondPeer({}, {});  // the box goes before the simulator's line does
  return result;
}
