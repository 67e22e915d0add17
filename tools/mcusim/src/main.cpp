// vemo-mcusim: a simulated MCU on a pseudo-terminal. Prints the device path on its first line, answers
// command lines, plays an optional script and prints every received line with its time.
//
//   vemo-mcusim [--ack @|#|none] [--delay MS] [--script FILE]
//
// Script lines: "wait MS", "send TEXT" (sent as "$TEXT" CR LF), "rds A B C D" (hexadecimal blocks),
// "version TEXT"; empty lines and lines starting with "#" are skipped.
#include "mcusim/mcu_simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Usage() { std::cerr << "usage: vemo-mcusim [--ack @|#|none] [--delay MS] [--script FILE]\n"; }

void PlayScript(vemo::mcusim::McuSimulator& sim, std::istream& in) {
  std::string line;
  while (!g_stop && std::getline(in, line)) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb.empty() || verb.front() == '#') continue;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (verb == "wait") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::strtoul(rest.c_str(), nullptr, 10)));
    } else if (verb == "send") {
      sim.SendLine(rest);
    } else if (verb == "version") {
      sim.SendVersion(rest);
    } else if (verb == "rds") {
      unsigned a = 0, b = 0, c = 0, d = 0;
      std::istringstream blocks(rest);
      blocks >> std::hex >> a >> b >> c >> d;
      sim.SendRdsGroup(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(c),
                       static_cast<std::uint16_t>(d));
    } else {
      std::cerr << "vemo-mcusim: unknown script line: " << line << "\n";
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using vemo::mcusim::AckRule;
  AckRule rule = AckRule::Ack;
  long delayMs = 0;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--ack" && hasValue) {
      const std::string v = argv[++i];
      rule = v == "#" ? AckRule::Nak : v == "none" ? AckRule::Silent : AckRule::Ack;
    } else if (arg == "--delay" && hasValue) {
      delayMs = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "--script" && hasValue) {
      script = argv[++i];
    } else {
      Usage();
      return 2;
    }
  }

  vemo::mcusim::McuSimulator sim;
  if (!sim.IsReady()) {
    std::cerr << "vemo-mcusim: no pseudo-terminal\n";
    return 1;
  }
  sim.SetAckRule(rule, std::chrono::milliseconds(delayMs));
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << sim.DevicePath() << std::endl;

  std::thread player;
  if (!script.empty()) {
    player = std::thread([&sim, script] {
      std::ifstream in(script);
      if (!in) {
        std::cerr << "vemo-mcusim: cannot read " << script << "\n";
        return;
      }
      PlayScript(sim, in);
    });
  }

  const auto start = std::chrono::steady_clock::now();
  std::size_t shown = 0;
  while (!g_stop) {
    sim.WaitForReceived(shown + 1, std::chrono::milliseconds(200));
    const auto lines = sim.Received();
    for (; shown < lines.size(); ++shown) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(lines[shown].at - start).count();
      std::cout << ms << " " << lines[shown].line << std::endl;
    }
  }
  if (player.joinable()) player.join();
  return 0;
}
