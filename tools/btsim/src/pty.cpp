/*
 * Wraps a pseudo-terminal that stands in for a serial port: the simulator keeps the master end,
 * and path_ names the slave end for the program to open. Both ends are set raw, so bytes pass
 * unchanged. The slave's settings also show which speed was chosen.
 */
#include "btsim/bt_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace vemo::btsim {
namespace {

void MakeRaw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return;
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
}

unsigned BaudOf(speed_t speed) {
  switch (speed) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    // An unlisted speed gives 0, which the simulator treats as a wrong speed.
    default: return 0;
  }
}

}  // namespace

Pty::Pty() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  char name[128];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  path_ = name;
  // Held open so that the terminal doesn't hang up when the program closes its end, and so that
  // Baud can read the settings.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ >= 0) MakeRaw(slave_);
  MakeRaw(master_);
  // Writes never block for good: a unit that stopped reading only costs the bytes it does not take.
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty() {
  for (int fd : {slave_, master_})
    if (fd >= 0) ::close(fd);
}

unsigned Pty::Baud() const {
  termios tio{};
  if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) return 0;
  return BaudOf(::cfgetospeed(&tio));
}

void Pty::Write(std::string_view bytes) {
  // Keeps the bytes of one call together when two threads write.
  std::lock_guard lock(writeMutex_);
  std::size_t done = 0;
  int stalls = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      stalls = 0;
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      // Ten waits of up to 100 ms without progress give about a second, then the rest is dropped.
      if (++stalls > 10) return;
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return;
    }
  }
}

}  // namespace vemo::btsim
