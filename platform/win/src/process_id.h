// The ids of the calling process and thread, without a system call each time (they are asked for
// on every message). A fork gives the child fresh values.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace vemo::win {

pid_t CurrentPid();
std::uint32_t CurrentTid();

}  // namespace vemo::win
