// The port under a frame link. The system's serial port is the usual one; tests put fakes in its place to
// see the failures no Linux device gives (a port that opens but refuses 19200 8N1).
#pragma once

#include <serial/serial_port.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace vemo::framelink {

class IFramePort {
 public:
  virtual ~IFramePort() = default;
  // Opens the port at 19200 baud, 8N1, DTR off (best effort); both buffers are purged.
  virtual serial::SerialStatus Open(std::string_view portName) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // As serial::SerialPort: bytes read (0 when none), -1 when the port failed or hung up.
  virtual std::ptrdiff_t Read(void* buffer, std::size_t size) = 0;
  virtual std::ptrdiff_t Write(const void* data, std::size_t size, int timeoutMs) = 0;
  virtual serial::WaitResult WaitReadable(int timeoutMs) = 0;
  virtual void WakeWaiters() = 0;
  virtual void ResetWake() = 0;
};

// The serial port of the platform ("COM5:" is the device in VEMO_COM5).
std::unique_ptr<IFramePort> MakeSystemFramePort();

}  // namespace vemo::framelink
