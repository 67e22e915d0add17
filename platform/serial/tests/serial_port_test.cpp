/*
 * Runs the serial port against pseudo-terminals, so no hardware is needed. PtyPeer holds the
 * master side and gives the path of the slave, which SerialPort opens like any device; bytes sent
 * at one end are checked at the other. ReadAll and Receive collect partial reads until enough has
 * come or five seconds have passed, so a lost byte shows as a short result and not as a hang.
 * Closing the master stands for a device that goes away. The tests of port names change the
 * process environment and unset their variables afterwards.
 */
#include "serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace vemo::serial {
namespace {

// The far end of a pseudo-terminal: the master side, raw, plus the path of the slave.
class PtyPeer {
 public:
  PtyPeer() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The slave cannot be opened until it is granted and unlocked. On failure path_ stays empty,
    // so the test's own OpenDevice check fails.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
    termios tio{};
    ::tcgetattr(master_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(master_, TCSANOW, &tio);
  }
  ~PtyPeer() { HangUp(); }
  // Closing the master side is what a peer that exits or an adapter that goes looks like to the port.
  void HangUp() {
    if (master_ >= 0) ::close(master_);
    // Marks the side as closed, so the destructor does not close the descriptor again after an
    // explicit HangUp.
    master_ = -1;
  }
  const std::string& Path() const { return path_; }
  void Send(const std::string& bytes) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  std::string Receive(std::size_t count) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
      pollfd p{master_, POLLIN, 0};
      // Waits in slices of 100 ms so that the deadline is looked at again between them.
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int master_ = -1;
  std::string path_;
};

// The length is given because the first byte is a NUL, at which a plain C string would end.
const std::string kAwkwardBytes("\x00\x0A\x0D\x11\x13\xFF\x0D\x0A", 8);

std::string ReadAll(SerialPort& port, std::size_t count) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
    // A wait that times out is no failure here; the loop goes on until its own deadline.
    if (port.WaitReadable(100) != WaitResult::Readable) continue;
    char buf[256];
    const auto n = port.Read(buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

TEST(DevicePathForPort, MapsPortNamesToDevices) {
  ::unsetenv("VEMO_COM2");
  ::unsetenv("VEMO_COM12");
  // Ports count from 1 and the ttyS devices from 0, so COM2 is ttyS1.
  EXPECT_EQ(DevicePathForPort("COM2:"), "/dev/ttyS1");
  EXPECT_EQ(DevicePathForPort("COM1:"), "/dev/ttyS0");
  EXPECT_EQ(DevicePathForPort("\\$device\\COM12"), "/dev/ttyS11");
  ::setenv("VEMO_COM2", "/tmp/mcu-pty", 1);
  // The variable takes precedence over the built-in path, and its value is used as it stands.
  EXPECT_EQ(DevicePathForPort("COM2:"), "/tmp/mcu-pty");
  ::unsetenv("VEMO_COM2");
  // Among these, "COM2" lacks the colon, "com2:" has the wrong case and "COM1234:" has more than
  // three digits.
  for (const char* bad : {"COM:", "COM2", "COM0:", "LPT1:", "com2:", "COMx:", "\\$device\\COM", "COM1234:"}) {
    EXPECT_FALSE(DevicePathForPort(bad).has_value()) << bad;
  }
}

TEST(SerialPort, RawBytesPassUnchangedBothWays) {
  PtyPeer peer;
  SerialPort port;
  ASSERT_EQ(port.OpenDevice(peer.Path(), LineSettings{}), SerialStatus::Ok);
  peer.Send(kAwkwardBytes);
  EXPECT_EQ(ReadAll(port, kAwkwardBytes.size()), kAwkwardBytes);
  ASSERT_EQ(port.Write(kAwkwardBytes.data(), kAwkwardBytes.size(), 1000), std::ptrdiff_t(kAwkwardBytes.size()));
  EXPECT_EQ(peer.Receive(kAwkwardBytes.size()), kAwkwardBytes);
}

TEST(SerialPort, ReadReturnsAtOnceWithWhatIsThere) {
  PtyPeer peer;
  SerialPort port;
  ASSERT_EQ(port.OpenDevice(peer.Path(), LineSettings{}), SerialStatus::Ok);
  char buf[64];
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(buf, sizeof buf), 0);
  // A generous limit: it only has to tell an immediate return from a blocking read.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

  peer.Send("abc");
  ASSERT_EQ(port.WaitReadable(5000), WaitResult::Readable);
  // The wait may end with the first byte; the pause gives the other two time to arrive, so that
  // one read gets all three.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(port.Read(buf, sizeof buf), 3);  // a short read, not a wait for the buffer to fill
}

TEST(SerialPort, SecondOpenOfAnOpenPortIsRefused) {
  PtyPeer peer;
  SerialPort first;
  SerialPort second;
  ASSERT_EQ(first.OpenDevice(peer.Path(), LineSettings{}), SerialStatus::Ok);
  const SerialStatus s = second.OpenDevice(peer.Path(), LineSettings{});
  // Which code comes depends on the user: TIOCEXCL stops an ordinary user at the open
  // (OpenFailed), while root passes that and meets the lock (Busy).
  EXPECT_TRUE(s == SerialStatus::Busy || s == SerialStatus::OpenFailed) << static_cast<int>(s);
  EXPECT_FALSE(second.IsOpen());
  first.Close();
  // Shows that Close gives up both the exclusive mode and the lock.
  EXPECT_EQ(second.OpenDevice(peer.Path(), LineSettings{}), SerialStatus::Ok);
}

TEST(SerialPort, DtrRefusedByPseudoTerminalDoesNotFailTheOpen) {
  PtyPeer peer;
  SerialPort port;
  LineSettings settings;
  settings.dtr = true;
  ASSERT_EQ(port.OpenDevice(peer.Path(), settings), SerialStatus::Ok);
  // The same refusal happened inside OpenDevice, which ignores the result of SetDtr.
  EXPECT_FALSE(port.SetDtr(true));
  EXPECT_TRUE(port.IsOpen());
}

TEST(SerialPort, LineSettingsAreApplied) {
  PtyPeer peer;
  SerialPort port;
  ASSERT_EQ(port.OpenDevice(peer.Path(), LineSettings{}), SerialStatus::Ok);
  termios tio{};
  // Reads the settings back from the device itself, through the port's own descriptor.
  ASSERT_EQ(::tcgetattr(port.NativeHandle(), &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), speed_t(B19200));
  EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t(0));
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), tcflag_t(0));

  LineSettings bad;
  // This rate is not in the table of SpeedFor, so Configure refuses it without changing the line.
  bad.baud = 12345;
  EXPECT_EQ(port.Configure(bad), SerialStatus::SetSettingsFailed);
}

TEST(SerialPort, OpenFailuresHaveTheirOwnCodes) {
  SerialPort port;
  EXPECT_EQ(port.Open("LPT1:", LineSettings{}), SerialStatus::BadName);
  EXPECT_EQ(port.OpenDevice("/nonexistent/tty", LineSettings{}), SerialStatus::BadName);
  EXPECT_EQ(port.OpenDevice("/dev/null", LineSettings{}), SerialStatus::OpenFailed);  // not a terminal
  PtyPeer peer;
  LineSettings bad;
  bad.baud = 12345;
  // The terminal is already open and locked when the settings are refused, so this also checks
  // that OpenDevice closes it again.
  EXPECT_EQ(port.OpenDevice(peer.Path(), bad), SerialStatus::SetSettingsFailed);
  EXPECT_FALSE(port.IsOpen());
  // The null buffer is never touched, because a closed port answers -1 first.
  EXPECT_EQ(port.Read(nullptr, 1), -1);
}

TEST(SerialPort, OpenByPortNameFollowsTheEnvironment) {
  PtyPeer peer;
  ::setenv("VEMO_COM7", peer.Path().c_str(), 1);
  SerialPort port;
  // The variable is read during Open only, so it can be unset right afterwards.
  EXPECT_EQ(port.Open("COM7:", LineSettings{}), SerialStatus::Ok);
  ::unsetenv("VEMO_COM7");
}

TEST(SerialPort, WaitReadableTimesOutAndIsWokenFromAnotherThread) {
  PtyPeer peer;
  SerialPort port;
  ASSERT_EQ(port.OpenDevice(peer.Path(), LineSettings{}), SerialStatus::Ok);
  EXPECT_EQ(port.WaitReadable(10), WaitResult::TimedOut);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    port.WakeWaiters();
  });
  // With no time limit only the wake can end this wait. It passes even if the wake comes first,
  // since a wake stays pending.
  EXPECT_EQ(port.WaitReadable(-1), WaitResult::Woken);
  waker.join();
  EXPECT_EQ(port.WaitReadable(0), WaitResult::Woken);  // stays woken until reset
  port.ResetWake();
  // After the reset the wait runs its full time again, as it did before the wake.
  EXPECT_EQ(port.WaitReadable(10), WaitResult::TimedOut);
}

TEST(SerialPort, AHungUpDeviceIsReportedAsFailedNotAsReadable) {
  PtyPeer peer;
  SerialPort port;
  ASSERT_EQ(port.OpenDevice(peer.Path(), LineSettings{}), SerialStatus::Ok);
  char buf[16];
  // The same call gives -1 after the hang-up below, though the raw read itself may return 0 in
  // both cases.
  EXPECT_EQ(port.Read(buf, sizeof buf), 0);  // nothing yet is not a failure
  peer.HangUp();
  // A reader that waits and reads in a loop must be told, or it spins: each call answers Failed or -1,
  // and keeps answering so.
  for (int i = 0; i < 3; ++i) {
    // Three rounds show that neither call uses up the hang-up: the state lasts until the port is
    // closed.
    EXPECT_EQ(port.WaitReadable(50), WaitResult::Failed);
    EXPECT_EQ(port.Read(buf, sizeof buf), -1);
  }
}

}  // namespace
}  // namespace vemo::serial
