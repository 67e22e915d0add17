// Serial ports of the head unit: "COMn:" and "\$device\COMn" name the device held in the environment
// variable VEMO_COMn (default /dev/ttyS<n-1>). A port is opened exclusively, in raw mode, with the line
// settings asked for; reads return at once with what has arrived, writes give up after a time-out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemo::serial {

enum class Parity { None, Odd, Even };

struct LineSettings {
  unsigned baud = 19200;
  int dataBits = 8;  // 5..8
  Parity parity = Parity::None;
  int stopBits = 1;  // 1 or 2
  bool dtr = false;  // DTR line level; pseudo-terminals have none and that is not an error
};

// Result of opening a port. Each step that can fail has its own code, so that callers can map them onto
// their own failure codes (for example "-1 cannot open, -2 settings refused").
enum class SerialStatus : int {
  Ok = 0,
  BadName = -1,     // not a port name, or no device behind it
  OpenFailed = -2,  // the device exists but cannot be opened for reading and writing
  Busy = -3,        // another user holds the port
  GetSettingsFailed = -4,
  SetSettingsFailed = -5,  // the line settings (baud, size, parity, stop bits) were refused
  NotOpen = -6,
};

// True for the failures of the open step itself (as opposed to the settings steps).
constexpr bool IsOpenFailure(SerialStatus s) {
  return s == SerialStatus::BadName || s == SerialStatus::OpenFailed || s == SerialStatus::Busy;
}

// "COM2:" -> $VEMO_COM2 or "/dev/ttyS1"; "\$device\COM12" likewise; anything else gives nothing.
std::optional<std::string> DevicePathForPort(std::string_view portName);

enum class WaitResult { Readable, Woken, TimedOut, Failed };

class SerialPort {
 public:
  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the port by its "COMn:" name, or a device path when it starts with '/'. Both buffers are purged.
  SerialStatus Open(std::string_view portName, const LineSettings& settings);
  // Opens a device path directly (for tests and simulators).
  SerialStatus OpenDevice(const std::string& devicePath, const LineSettings& settings);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Changes baud rate, size, parity and stop bits of an open port; other settings stay as they are.
  SerialStatus Configure(const LineSettings& settings);
  // Raises or drops DTR; false where the device has no modem lines (pseudo-terminals).
  bool SetDtr(bool on);

  // Returns at once: the bytes that have arrived (0 when none), or -1 when the port failed, is closed or
  // its device hung up. After -1 a reader should pause before it tries again.
  std::ptrdiff_t Read(void* buffer, std::size_t size);
  // Writes every byte or gives up after timeoutMs; returns the bytes written, -1 when the port failed.
  std::ptrdiff_t Write(const void* data, std::size_t size, int timeoutMs);
  // Discards what is waiting in either direction.
  bool Purge(bool input, bool output);

  // Waits until bytes can be read, WakeWaiters is called, or timeoutMs pass (negative: no limit).
  // Failed when the device hung up or reports an error and holds no bytes.
  WaitResult WaitReadable(int timeoutMs);
  // Makes every present and future WaitReadable return Woken until ResetWake. Safe from any thread.
  void WakeWaiters();
  void ResetWake();

  int NativeHandle() const { return fd_; }

 private:
  int fd_ = -1;
  int wakeFd_ = -1;  // eventfd that interrupts WaitReadable
};

}  // namespace vemo::serial
