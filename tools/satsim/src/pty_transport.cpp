/*
 * Offers a pseudo-terminal that another program opens by its path, while this class reads and
 * writes the master side. A background thread polls the master and hands incoming bytes to the
 * receiver; an eventfd wakes it to stop. Writers share a separate mutex, so sending does not wait
 * for a receiver callback. The thread must have ended before the descriptors are closed.
 */
#include "satsim/pty_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace vemo::satsim {
namespace {

// Raw mode turns off echo, line editing and newline translation, which would alter binary frames.
void MakeRaw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return;
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
}

}  // namespace

PtyTransport::PtyTransport() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // On failure master_ is left negative and no thread starts; Write then returns false.
  if (master_ < 0) return;
  char name[128];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  devicePath_ = name;
  // While we hold the slave side open, another program closing the device does not cause a hang-up
  // on the master.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ >= 0) MakeRaw(slave_);
  MakeRaw(master_);
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  thread_ = std::thread(&PtyTransport::Run, this);
}

PtyTransport::~PtyTransport() {
  Stop();
  std::lock_guard lock(writeMutex_);
  for (int* fd : {&stopFd_, &slave_, &master_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

// The eventfd write ends a poll that has no timeout. Calling this again does nothing, as the
// thread is no longer joinable.
void PtyTransport::Stop() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(stopFd_, &one, sizeof one);
    thread_.join();
  }
}

// Run holds the same mutex during a callback, so this waits for a running one, and the old
// receiver is not called after it returns.
void PtyTransport::SetReceiver(Receiver receiver) {
  std::lock_guard lock(mutex_);
  receiver_ = std::move(receiver);
}

bool PtyTransport::Write(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(writeMutex_);
  if (master_ < 0) return false;
  std::size_t done = 0;
  // A write may take only part of the bytes, so the loop goes on from what was accepted.
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    return false;
  }
  return true;
}

bool PtyTransport::WriteSlowly(std::span<const std::uint8_t> bytes, std::chrono::milliseconds gap) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!Write(bytes.subspan(i, 1))) return false;
    std::this_thread::sleep_for(gap);
  }
  return true;
}

void PtyTransport::HangUp() {
  // Run polls master_, so it has to end before the descriptor is closed and its number can be
  // reused.
  Stop();
  std::lock_guard lock(writeMutex_);
  // Both ends of our side go: with no opener left on the master the link's device reports a hang-up.
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = master_ = -1;
  std::lock_guard state(mutex_);
  hungUp_ = true;
}

bool PtyTransport::HungUp() const {
  std::lock_guard lock(mutex_);
  return hungUp_;
}

void PtyTransport::Run() {
  std::uint8_t buffer[1024];
  for (;;) {
    pollfd p[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    const int n = ::poll(p, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (p[1].revents & POLLIN) != 0) return;
    if ((p[0].revents & POLLIN) != 0) {
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got > 0) {
        std::lock_guard lock(mutex_);
        if (receiver_) receiver_(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)));
        // Polling again straight after data drains what is buffered before a hang-up is
        // considered.
        continue;
      }
    }
    if ((p[0].revents & (POLLHUP | POLLERR)) != 0) {
      // Nobody has the device open at the moment (the link closed it and will open it again).
      pollfd s{stopFd_, POLLIN, 0};
      // A standing hang-up makes the main poll return at once. Waiting 10 ms on the stop
      // descriptor keeps the loop from spinning and still ends promptly on Stop.
      if (::poll(&s, 1, 10) > 0) return;
    }
  }
}

}  // namespace vemo::satsim
