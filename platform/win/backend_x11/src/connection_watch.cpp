#include "connection_watch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace vemo::win::x11 {

ConnectionWatch::ConnectionWatch(int connection, LostFn lost, void* context)
    : stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!stop_ || connection < 0) return;
  // The thread takes no signal: a program that reads SIGTERM through a signalfd blocks it on its own
  // threads, and one left open here would end the program by the default action instead.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    thread_ = std::thread(&ConnectionWatch::Run, this, connection, lost, context);
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

ConnectionWatch::~ConnectionWatch() {
  if (!thread_.joinable()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto n = ::write(stop_.Get(), &one, sizeof one);
  thread_.join();
}

void ConnectionWatch::Run(int connection, LostFn lost, void* context) const {
  pthread_setname_np(pthread_self(), kConnectionWatchThreadName);
  // Asks for no input: Xlib alone reads the socket, and waking on its traffic would cost a turn per
  // event. A closed peer still shows: a local socket reports POLLHUP, a TCP one only POLLRDHUP.
  pollfd fds[2] = {{stop_.Get(), POLLIN, 0}, {connection, POLLRDHUP, 0}};
  nfds_t watched = 2;
  for (;;) {
    if (::poll(fds, watched, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    if (watched == 2 && fds[1].revents) {
      if (fds[1].revents & (POLLHUP | POLLERR | POLLRDHUP)) lost(context);
      // Once gone (or no longer a descriptor, POLLNVAL) the socket would report at once for ever;
      // the thread waits for its owner instead, which joins it.
      watched = 1;
    }
  }
}

}  // namespace vemo::win::x11
