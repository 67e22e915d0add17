#pragma once
// For a forked child about to exec another program.
#include <signal.h>

namespace vemo {

// The display layer ignores SIGPIPE in its own process; a started program gets the default back,
// as an ignored disposition would otherwise outlive the exec. Async-signal-safe.
inline void RestoreDefaultSigpipe() {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGPIPE, &fallback, nullptr);
}

}  // namespace vemo
