// Core's commands to a program from a test program whose cases each have a session of their own:
// sent from a fresh process, so that they reach the session of the case (see fresh_process.h).
#pragma once

#include <core/vemocore.h>
#include <support/fresh_process.h>

namespace vemo::test {

// True when the command could be posted (the program is registered).
inline bool SendAppMsgFromFreshProcess(int appId, int lParam, unsigned long code) {
  return InFreshProcess([=] { return CVemoCore::SendAppMsg(appId, lParam, code) != 0; });
}

}  // namespace vemo::test
