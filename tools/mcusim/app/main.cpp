// vemo-mcusim: a simulated MCU on a pseudo-terminal. Prints the device path on its first line, answers
// command lines, plays an optional script and prints every received line with its time.
//
//   vemo-mcusim [--ack @|#|none] [--delay MS] [--script FILE] [--control FIFO] [--no-replies]
//               [--tuner FILE | --no-tuner]
//
// Script lines: "wait MS", "send TEXT" (sent as "$TEXT" CR LF), "rds A B C D" (hexadecimal blocks),
// "version TEXT", "discs HEX" (the changer's disc flags as a four-digit "C:" line); any other word is a keyword sent as
// it stands ("NEXT" goes out as "$NEXT"); empty lines and lines starting with "#" are skipped.
//
// With --control, script lines are also read from a FIFO made at that path (printed on the second line
// as "control PATH" and removed at exit), so a user can type `echo NEXT > PATH` while the unit runs.
// The FM/AM tuner answers tune, seek, sweep and start lines and streams RDS for the stations of FILE
// (default: the built-in list, also shipped as mcusim_stations.txt). Tuner script lines:
// "tuner report-every-tune on|off", "tuner answer-start on|off", "tuner rds-lines R:|R=",
// "tuner rds-rate GROUPS_PER_S", "tuner fault lost|flip|stray N" (every N-th group, 0 for never) and
// "tuner fault misorder on|off".
// Unless --no-replies is given the simulator answers "R" with its version and temperature lines and
// confirms the video inputs and display marks, as the unit's MCU does.
#include "mcusim/mcu_simulator.h"
#include "mcusim/tuner_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Usage() {
  std::cerr << "usage: vemo-mcusim [--ack @|#|none] [--delay MS] [--script FILE] [--control FIFO] [--no-replies]\n"
               "                   [--tuner FILE | --no-tuner]\n";
}

vemo::mcusim::TunerSimulator* g_tuner = nullptr;  // set once before any script runs

void PlayTunerLine(const std::string& rest) {
  if (g_tuner == nullptr) return;
  std::istringstream words(rest);
  std::string what, value, count;
  words >> what >> value >> count;
  vemo::mcusim::TunerOptions options = g_tuner->Options();
  const bool on = value == "on";
  if (what == "report-every-tune") {
    options.reportEveryTune = on;
  } else if (what == "answer-start") {
    options.answerStart = on;
  } else if (what == "rds-lines") {
    options.groupLines = value == "R=";
  } else if (what == "rds-rate") {
    options.groupsPerSecond = std::strtod(value.c_str(), nullptr);
  } else if (what == "fault" && value == "misorder") {
    options.misorderedSegments = count == "on";
  } else if (what == "fault") {
    const int n = std::atoi(count.c_str());
    if (value == "lost") options.lostBlockEvery = n;
    if (value == "flip") options.flippedBitEvery = n;
    if (value == "stray") options.strayBlockEvery = n;
  } else {
    std::cerr << "vemo-mcusim: unknown tuner line: " << rest << "\n";
    return;
  }
  g_tuner->SetOptions(options);
}

void PlayLine(vemo::mcusim::McuSimulator& sim, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb.empty() || verb.front() == '#') return;
  std::string rest;
  std::getline(words >> std::ws, rest);
  if (verb == "wait") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::strtoul(rest.c_str(), nullptr, 10)));
  } else if (verb == "send") {
    sim.SendLine(rest);
  } else if (verb == "tuner") {
    PlayTunerLine(rest);
  } else if (verb == "version") {
    sim.SendVersion(rest);
  } else if (verb == "discs") {
    sim.SendChangerDiscs(static_cast<std::uint16_t>(std::strtoul(rest.c_str(), nullptr, 16)));
  } else if (verb == "rds") {
    unsigned a = 0, b = 0, c = 0, d = 0;
    std::istringstream blocks(rest);
    blocks >> std::hex >> a >> b >> c >> d;
    sim.SendRdsGroup(static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(c),
                     static_cast<std::uint16_t>(d));
  } else if (rest.empty() && verb.find('$') == std::string::npos) {
    sim.SendKey(verb);
  } else {
    std::cerr << "vemo-mcusim: unknown script line: " << line << "\n";
  }
}

void PlayScript(vemo::mcusim::McuSimulator& sim, std::istream& in) {
  std::string line;
  while (!g_stop && std::getline(in, line)) PlayLine(sim, line);
}

// Reads lines from the control FIFO until told to stop. The FIFO is opened for reading and writing so
// that it never reports an end when a writer closes it.
void ServeControl(vemo::mcusim::McuSimulator& sim, int fd) {
  std::string pending;
  while (!g_stop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) continue;
    pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      PlayLine(sim, line);
    }
    if (pending.size() > 4096) pending.clear();  // a line that never ends is dropped
  }
}

}  // namespace

int main(int argc, char** argv) {
  using vemo::mcusim::AckRule;
  AckRule rule = AckRule::Ack;
  long delayMs = 0;
  std::string script;
  std::string control;
  bool replies = true;
  std::string stationFile;
  bool tunerOn = true;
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
    } else if (arg == "--control" && hasValue) {
      control = argv[++i];
    } else if (arg == "--tuner" && hasValue) {
      stationFile = argv[++i];
    } else if (arg == "--no-tuner") {
      tunerOn = false;
    } else if (arg == "--no-replies") {
      replies = false;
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
  sim.SetReplies(replies);
  std::vector<vemo::mcusim::TunerStation> stations = vemo::mcusim::TunerSimulator::DefaultStations();
  if (!stationFile.empty()) {
    std::ifstream file(stationFile);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto parsed = vemo::mcusim::TunerSimulator::ParseStations(text.str(), &error);
    if (!file || !parsed) {
      std::cerr << "vemo-mcusim: cannot read the station list " << stationFile << ": " << error << "\n";
      return 2;
    }
    stations = std::move(*parsed);
  }
  std::unique_ptr<vemo::mcusim::TunerSimulator> tuner;
  if (tunerOn) tuner = std::make_unique<vemo::mcusim::TunerSimulator>(sim, std::move(stations));
  g_tuner = tuner.get();
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  int controlFd = -1;
  if (!control.empty()) {
    if (::mkfifo(control.c_str(), 0600) != 0 && errno != EEXIST) {
      std::cerr << "vemo-mcusim: cannot make the control FIFO " << control << "\n";
      return 1;
    }
    controlFd = ::open(control.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (controlFd < 0) {
      std::cerr << "vemo-mcusim: cannot open the control FIFO " << control << "\n";
      ::unlink(control.c_str());
      return 1;
    }
  }
  std::cout << sim.DevicePath() << std::endl;
  if (controlFd >= 0) std::cout << "control " << control << std::endl;

  std::thread controller;
  if (controlFd >= 0) controller = std::thread([&sim, controlFd] { ServeControl(sim, controlFd); });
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
  if (controller.joinable()) controller.join();
  if (controlFd >= 0) {
    ::close(controlFd);
    ::unlink(control.c_str());
  }
  return 0;
}
