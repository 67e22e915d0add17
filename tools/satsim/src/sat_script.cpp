/*
 * Drives a simulator from a text script with one command per line, for waiting, sending, changing
 * songs, setting faults or hanging up. Commands run in order on the calling thread, and the first
 * line that cannot be understood ends the run with an error. What earlier lines did is not undone.
 */
#include "satsim/sat_script.h"

#include <charconv>
#include <sstream>
#include <thread>

namespace vemo::satsim {
namespace {

// Each word must be hex digits throughout, at most FF and without a 0x prefix: "2 1E" gives two
// bytes, while "0x1E" fails at the x. An empty list fails too.
bool ParseHexBytes(std::istringstream& in, Bytes& out) {
  std::string word;
  while (in >> word) {
    unsigned value = 0;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (r.ec != std::errc{} || r.ptr != word.data() + word.size() || value > 255) return false;
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return !out.empty();
}

bool ApplyFault(SatSimulator& sim, const std::string& name, const std::string& value) {
  // Starts from the faults in force, so setting one leaves the others as they are.
  SatFaults f = sim.Faults();
  const bool on = value == "on";
  // Switches take "on" or "off"; counts and delays take a number from zero up. Mixing them is
  // refused, so "silent 1" and "trickle off" both fail, and a delay is ended with 0.
  if (!on && value != "off") {
    int n = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
    if (r.ec != std::errc{} || n < 0) return false;
    if (name == "bad-checksum")
      f.badChecksums = n;
    else if (name == "drop-replies")
      f.dropReplies = n;
    else if (name == "reply-delay")
      f.replyDelay = std::chrono::milliseconds(n);
    else if (name == "trickle")
      f.trickle = std::chrono::milliseconds(n);
    else
      return false;
    sim.SetFaults(f);
    return true;
  }
  bool* flag = name == "silent"                     ? &f.silent
               : name == "garbage-before"           ? &f.garbageBefore
               : name == "garbage-between"          ? &f.garbageBetween
               : name == "two-per-write"            ? &f.twoPerWrite
               : name == "unsolicited-before-reply" ? &f.unsolicitedBeforeReply
               : name == "short-lengths"            ? &f.shortLengths
               : name == "long-texts"               ? &f.longTexts
               : name == "malformed-utf8"           ? &f.malformedUtf8
               : name == "empty-texts"              ? &f.emptyTexts
                                                    : nullptr;
  if (!flag) return false;
  *flag = on;
  sim.SetFaults(f);
  return true;
}

}  // namespace

// Returns true when the script ends and also when stop cuts it short; error may be null and is
// written only on failure.
bool RunSatScript(SatSimulator& sim, std::string_view script, const std::atomic<bool>& stop, std::string* error) {
  std::istringstream lines{std::string(script)};
  std::string line;
  int number = 0;
  while (!stop.load() && std::getline(lines, line)) {
    ++number;
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command.front() == '#') continue;
    bool ok = true;
    if (command == "wait") {
      int ms = 0;
      ok = static_cast<bool>(in >> ms) && ms >= 0;
      // Sleeping in slices of at most 10 ms lets stop take effect during a long wait. A wait of 25
      // sleeps 10, 10 and 5.
      for (int waited = 0; ok && waited < ms && !stop.load(); waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, ms - waited)));
      }
    } else if (command == "song") {
      sim.ChangeSong();
    } else if (command == "status") {
      sim.SendPayload(sim.WithReceiver([](SatReceiver& r) { return r.StatusFrame(); }));
    } else if (command == "send" || command == "raw") {
      Bytes bytes;
      ok = ParseHexBytes(in, bytes);
      // With "send" the bytes are a payload that gets framed and is open to checksum and text
      // faults; with "raw" they are queued without framing.
      if (ok && command == "send") sim.SendPayload(bytes);
      if (ok && command == "raw") sim.SendRaw(bytes);
    } else if (command == "fault") {
      std::string name, value;
      ok = static_cast<bool>(in >> name >> value) && ApplyFault(sim, name, value);
    } else if (command == "hangup") {
      sim.HangUp();
    } else {
      ok = false;
    }
    if (!ok) {
      if (error) *error = "line " + std::to_string(number) + ": cannot understand \"" + line + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace vemo::satsim
