// How long the launcher waits for the MCU to acknowledge a code it sends.
#pragma once

namespace vemo::manager {

inline constexpr int kMcuAckMs = 2000;

}  // namespace vemo::manager
