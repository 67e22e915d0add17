// vemo-btsim: a simulated Bluetooth hands-free module and phone modem on two pseudo-terminals. Prints the
// module's device on its first line and the modem's on its second, then plays script lines.
//
//   vemo-btsim [--kind 200|300] [--version HEX] [--control FIFO]
//
// It knows one phone, "Demo phone" at 00112233AABB, with a few contacts and calls, connected at start.
// Script lines (from --control, e.g. `echo "call 5551234" > FIFO`): "connect ADDRESS", "lose",
// "call NUMBER", "answer", "hangup", "sms NUMBER TEXT", "music on|off", "wait MS".
#include "btsim/bt_simulator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

std::u32string Widen(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t v = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < utf8.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(v);
    i += n;
  }
  return out;
}

void Play(vemo::btsim::BtSimulator& sim, const std::string& line) {
  std::istringstream words(line);
  std::string verb, rest;
  words >> verb;
  std::getline(words >> std::ws, rest);
  if (verb == "connect") {
    sim.ConnectPhone(rest);
  } else if (verb == "lose") {
    sim.LoseConnection();
  } else if (verb == "call") {
    sim.IncomingCall(rest, 2);
  } else if (verb == "answer") {
    sim.RemoteAnswers();
  } else if (verb == "hangup") {
    sim.RemoteHangsUp();
  } else if (verb == "music") {
    sim.MusicState(rest == "on");
  } else if (verb == "sms") {
    const auto space = rest.find(' ');
    if (space != std::string::npos)
      sim.DeliverMessage(rest.substr(0, space), Widen(rest.substr(space + 1)), "99010112000000");
  } else if (verb == "wait") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::strtoul(rest.c_str(), nullptr, 10)));
  } else if (!verb.empty() && verb[0] != '#') {
    std::cerr << "vemo-btsim: unknown line: " << line << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  int kind = 300;
  int version = 0x204;
  std::string control;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--kind" && i + 1 < argc) {
      kind = std::atoi(argv[++i]);
    } else if (arg == "--version" && i + 1 < argc) {
      version = static_cast<int>(std::strtol(argv[++i], nullptr, 16));
    } else if (arg == "--control" && i + 1 < argc) {
      control = argv[++i];
    } else {
      std::cerr << "usage: vemo-btsim [--kind 200|300] [--version HEX] [--control FIFO]\n";
      return 2;
    }
  }
  if (kind != 200 && kind != 300) kind = 300;
  vemo::btsim::BtSimulator sim(kind, version);
  if (!sim.IsReady()) {
    std::cerr << "vemo-btsim: no pseudo-terminal\n";
    return 1;
  }
  vemo::btsim::SimPhone phone;
  phone.address = "00112233AABB";
  phone.name = "Demo phone";
  phone.phoneBook =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Garage\r\nTEL;CELL:5550101\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Home\r\nTEL;HOME:5550102\r\nEND:VCARD\r\n";
  phone.missed = {"5550101"};
  phone.received = {"5550102"};
  phone.dialled = {"5550103"};
  sim.AddPhone(phone);
  std::cout << sim.ModulePath() << "\n" << sim.ModemPath() << std::endl;

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  int fifo = -1;
  if (!control.empty() && ::mkfifo(control.c_str(), 0600) == 0) {
    fifo = ::open(control.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    std::cout << "control " << control << std::endl;
  }
  std::string pending;
  bool announced = false;
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Once the unit has set its name the demo phone connects, as a phone in the car would.
    if (!announced && sim.CountReceived(kind == 200 ? 0x0C : 0x1D) > 0) {
      announced = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (sim.ConnectedAddress().empty()) sim.ConnectPhone(phone.address);
    }
    if (fifo < 0) continue;
    char chunk[256];
    const ssize_t n = ::read(fifo, chunk, sizeof chunk);
    if (n > 0) pending.append(chunk, static_cast<std::size_t>(n));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      Play(sim, pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
  if (fifo >= 0) {
    ::close(fifo);
    ::unlink(control.c_str());
  }
  return 0;
}
