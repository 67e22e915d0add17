// The simulator's script, one command a line, run from the program (--script FILE):
//   wait MS                 pause
//   song                    next song on the current channel, texts sent
//   status                  a status frame now
//   send HH HH ...          a payload [L, code, ...] sent as a frame
//   raw HH HH ...           bytes sent as they are
//   fault NAME on|off|N     silent, garbage-before, garbage-between, two-per-write, unsolicited-before-reply,
//                           short-lengths, long-texts, malformed-utf8, empty-texts (on/off); bad-checksum,
//                           drop-replies (a count); reply-delay, trickle (milliseconds)
//   hangup                  the line goes dead
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include "satsim/sat_simulator.h"

#include <atomic>
#include <string>
#include <string_view>

namespace vemo::satsim {

// Runs the script; false with a message on the first line it cannot understand (nothing after it runs).
// Returns early when stop becomes true.
bool RunSatScript(SatSimulator& sim, std::string_view script, const std::atomic<bool>& stop, std::string* error);

}  // namespace vemo::satsim
