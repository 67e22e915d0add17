/*
 * Turns a port name into a device path, opens the device for exclusive raw use and moves bytes
 * through it. Open leads to OpenDevice, which locks the terminal, purges it and applies the line
 * settings through Configure; a failure in OpenDevice leaves the port closed. fd_ is -1 while
 * closed, and the methods that use the device test it first. Read does not wait, so a reader pairs
 * it with WaitReadable, which also watches wakeFd_. That descriptor lives as long as the object,
 * so a pending wake outlasts Close and a new open.
 */
#include "serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace vemo::serial {
namespace {

// Takes "COM2:" as 2 and "\$device\COM12" as 12. Letter case matters, and the closing colon
// belongs only to the short form.
std::optional<unsigned> PortNumber(std::string_view name) {
  constexpr std::string_view kDevicePrefix = "\\$device\\COM";
  constexpr std::string_view kComPrefix = "COM";
  std::string_view digits;
  if (name.starts_with(kDevicePrefix)) {
    digits = name.substr(kDevicePrefix.size());
  } else if (name.starts_with(kComPrefix) && name.ends_with(':')) {
    // Drops the prefix and the colon: "COM2:" leaves 5 - 3 - 1 = 1 digit, and "COM:" leaves none,
    // which the next check refuses.
    digits = name.substr(kComPrefix.size(), name.size() - kComPrefix.size() - 1);
  } else {
    return std::nullopt;
  }
  // Three digits at most keep the number at 999 or below, so the sum cannot overflow.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  unsigned n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  // Numbering starts at 1; the default path uses n - 1, which would wrap round for 0.
  if (n == 0) return std::nullopt;
  return n;
}

// The B constants are codes that need not equal the rate, hence the table. A rate outside it gives
// nothing, which Configure reports as SetSettingsFailed.
std::optional<speed_t> SpeedFor(unsigned baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return std::nullopt;
  }
}

// Any other value falls to CS8, so Configure checks the range 5 to 8 before it calls this.
tcflag_t SizeFlag(int bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

}  // namespace

std::optional<std::string> DevicePathForPort(std::string_view portName) {
  const auto n = PortNumber(portName);
  if (!n) return std::nullopt;
  const std::string var = "VEMO_COM" + std::to_string(*n);
  // A variable set to an empty string counts as unset. The value is copied because a later change
  // to the environment may invalidate the pointer.
  if (const char* value = std::getenv(var.c_str()); value != nullptr && *value != '\0') return std::string(value);
  return "/dev/ttyS" + std::to_string(*n - 1);
}

// Non-blocking, so that ResetWake returns at once when no wake is pending. If creation fails,
// wakeFd_ is -1 and waits watch the device alone.
SerialPort::SerialPort() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

SerialPort::~SerialPort() {
  Close();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

SerialStatus SerialPort::Open(std::string_view portName, const LineSettings& settings) {
  if (!portName.empty() && portName.front() == '/') return OpenDevice(std::string(portName), settings);
  const auto path = DevicePathForPort(portName);
  // A bad name is refused before OpenDevice runs, so a port that is already open stays open.
  if (!path) return SerialStatus::BadName;
  return OpenDevice(*path, settings);
}

SerialStatus SerialPort::OpenDevice(const std::string& devicePath, const LineSettings& settings) {
  // Must come first: reopening the same device would otherwise run into this object's own lock.
  Close();
  // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK keeps the open
  // from waiting for a carrier, and Read and Write rely on it later.
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A device held through TIOCEXCL fails here for ordinary users and gives OpenFailed; Busy comes
  // only from the lock below.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? SerialStatus::BadName : SerialStatus::OpenFailed;
  // TIOCEXCL keeps other openers out (root excepted); the lock also covers root and cooperating users.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return errno == EWOULDBLOCK ? SerialStatus::Busy : SerialStatus::OpenFailed;
  }
  // Something like /dev/null opens and locks well enough but has no line settings.
  if (!::isatty(fd)) {
    ::close(fd);
    return SerialStatus::OpenFailed;
  }
  ::ioctl(fd, TIOCEXCL);
  // Set before the steps below because they work on fd_; from here on a failure has to go through
  // Close.
  fd_ = fd;
  Purge(true, true);
  if (const SerialStatus s = Configure(settings); s != SerialStatus::Ok) {
    Close();
    return s;
  }
  SetDtr(settings.dtr);  // best effort: pseudo-terminals refuse modem-line control
  return SerialStatus::Ok;
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

SerialStatus SerialPort::Configure(const LineSettings& settings) {
  if (fd_ < 0) return SerialStatus::NotOpen;
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return SerialStatus::GetSettingsFailed;
  const auto speed = SpeedFor(settings.baud);
  // Checked before anything is written to the device, so values refused here leave the line as it
  // was.
  if (!speed || settings.dataBits < 5 || settings.dataBits > 8 || settings.stopBits < 1 || settings.stopBits > 2) {
    return SerialStatus::SetSettingsFailed;
  }
  ::cfmakeraw(&tio);
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // Bits left by an earlier setting must go first: moving from odd to even parity needs PARODD
  // cleared, since the lines below only add bits.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  // CLOCAL ignores the modem status lines, and CREAD turns the receiver on.
  tio.c_cflag |= SizeFlag(settings.dataBits) | CLOCAL | CREAD;
  if (settings.parity != Parity::None) tio.c_cflag |= PARENB;
  if (settings.parity == Parity::Odd) tio.c_cflag |= PARODD;
  if (settings.stopBits == 2) tio.c_cflag |= CSTOPB;
  // With both at 0 a read returns at once, even with no byte waiting. Read therefore has to tell a
  // 0 for "nothing yet" from a 0 for a hang-up.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::cfsetispeed(&tio, *speed) != 0 || ::cfsetospeed(&tio, *speed) != 0) return SerialStatus::SetSettingsFailed;
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return SerialStatus::SetSettingsFailed;
  return SerialStatus::Ok;
}

bool SerialPort::SetDtr(bool on) {
  if (fd_ < 0) return false;
  int bits = TIOCM_DTR;
  // These requests set or clear only the bits passed, so RTS keeps its level.
  return ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

std::ptrdiff_t SerialPort::Read(void* buffer, std::size_t size) {
  if (fd_ < 0) return -1;
  if (size == 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n > 0) return n;
    if (n == 0) {
      // With no byte waiting a raw terminal reads 0; so does one whose device hung up (the far end of a
      // pseudo-terminal closed, an adapter was pulled), which will never deliver again.
      pollfd p{fd_, POLLIN, 0};
      // The zero time-out makes this a mere look. poll reports POLLHUP and POLLERR without being
      // asked for them.
      return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0 ? -1 : 0;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

std::ptrdiff_t SerialPort::Write(const void* data, std::size_t size, int timeoutMs) {
  if (fd_ < 0) return -1;
  using Clock = std::chrono::steady_clock;
  // One fixed deadline for the whole call, so partial writes do not extend it. A negative time-out
  // counts as 0, which still allows a first attempt.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Bytes already sent take precedence over the error: if 60 of 100 went out, the result is 60,
    // and -1 means that none did.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return done > 0 ? static_cast<std::ptrdiff_t>(done) : -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd_, POLLOUT, 0};
    // Whether poll finds room, times out or is interrupted, the loop tries the write again and
    // works out the remaining time afresh.
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  // After a time-out this is less than size, possibly 0, so callers must compare the two.
  return static_cast<std::ptrdiff_t>(done);
}

bool SerialPort::Purge(bool input, bool output) {
  if (fd_ < 0) return false;
  if (!input && !output) return true;
  const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
  return ::tcflush(fd_, which) == 0;
}

WaitResult SerialPort::WaitReadable(int timeoutMs) {
  if (fd_ < 0) return WaitResult::Failed;
  pollfd p[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  for (;;) {
    const int n = ::poll(p, wakeFd_ >= 0 ? 2 : 1, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return WaitResult::Failed;
    if (n == 0) return WaitResult::TimedOut;
    // Tested before the device, so a wake wins when both are ready. The counter is not read here,
    // which keeps later waits woken too.
    if (wakeFd_ >= 0 && (p[1].revents & POLLIN)) return WaitResult::Woken;
    const short device = p[0].revents;
    if ((device & (POLLHUP | POLLERR)) != 0) {
      // A hung-up terminal stays "readable" for ever; only bytes that arrived before the hang-up count.
      int waiting = 0;
      if ((device & POLLIN) != 0 && ::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) return WaitResult::Readable;
      return WaitResult::Failed;
    }
    if ((device & POLLIN) != 0) return WaitResult::Readable;
    // Covers any other event, such as POLLNVAL for a descriptor that is not open.
    return WaitResult::Failed;
  }
}

void SerialPort::WakeWaiters() {
  if (wakeFd_ >= 0) {
    // Wakes add up in the eventfd's counter; a single read in ResetWake takes the whole sum and
    // sets it back to zero.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wakeFd_, &one, sizeof one);
  }
}

void SerialPort::ResetWake() {
  if (wakeFd_ >= 0) {
    std::uint64_t value = 0;
    [[maybe_unused]] const auto n = ::read(wakeFd_, &value, sizeof value);
  }
}

}  // namespace vemo::serial
