/*
 * Turns SIGINT and SIGTERM into calls of a callback on a thread of its own, outside any signal
 * handler. BlockExitSignals has to run before other threads start, since they inherit the mask and
 * a signalfd only collects signals that are blocked. The destructor wakes the thread through an
 * eventfd and joins it.
 */
#include "manager/app/signal_watcher.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>

#include <cstdint>

namespace vemo::manager {
namespace {

sigset_t ExitSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void CSignalWatcher::BlockExitSignals() {
  const sigset_t set = ExitSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

CSignalWatcher::CSignalWatcher(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  const sigset_t set = ExitSignals();
  signals_.Reset(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
  stop_.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (signals_ && stop_) thread_ = std::thread(&CSignalWatcher::Run, this);
}

CSignalWatcher::~CSignalWatcher() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(stop_.Get(), &one, sizeof one);
    thread_.join();
  }
}

void CSignalWatcher::Run() {
  for (;;) {
    pollfd p[2] = {{signals_.Get(), POLLIN, 0}, {stop_.Get(), POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    // Stop is looked at first, so a signal that arrives together with it no longer calls back.
    if (p[1].revents != 0) return;
    signalfd_siginfo info;
    while (::read(signals_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) onSignal_();
  }
}

}  // namespace vemo::manager
