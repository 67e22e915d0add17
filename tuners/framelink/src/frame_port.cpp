/*
 * Puts the platform's serial port behind IFramePort, so that a frame link can run on a real
 * device. Opening fixes the line settings; the other calls pass straight through, so their results
 * and failures are those of serial::SerialPort.
 */
#include "framelink/frame_port.h"

namespace vemo::framelink {
namespace {

class SystemFramePort final : public IFramePort {
 public:
  serial::SerialStatus Open(std::string_view portName) override {
    serial::LineSettings settings;
    settings.baud = 19200;
    settings.dataBits = 8;
    settings.parity = serial::Parity::None;
    settings.stopBits = 1;
    settings.dtr = false;
    return port_.Open(portName, settings);
  }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  std::ptrdiff_t Read(void* buffer, std::size_t size) override { return port_.Read(buffer, size); }
  std::ptrdiff_t Write(const void* data, std::size_t size, int timeoutMs) override {
    return port_.Write(data, size, timeoutMs);
  }
  serial::WaitResult WaitReadable(int timeoutMs) override { return port_.WaitReadable(timeoutMs); }
  void WakeWaiters() override { port_.WakeWaiters(); }
  void ResetWake() override { port_.ResetWake(); }

 private:
  serial::SerialPort port_;
};

}  // namespace

// The caller owns the port, which stays closed until its Open is called.
std::unique_ptr<IFramePort> MakeSystemFramePort() { return std::make_unique<SystemFramePort>(); }

}  // namespace vemo::framelink
