// The far end of a simulated serial line: a pseudo-terminal whose device path a link opens like a real port.
// Bytes that arrive are handed to a receiver on the transport's own thread; writes go out whole or in
// pieces as a test asks. Knows nothing of frames, so every peer simulator can stand on it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vemo::satsim {

using Bytes = std::vector<std::uint8_t>;

class PtyTransport {
 public:
  // Called on the transport's thread with each chunk read from the line.
  using Receiver = std::function<void(std::span<const std::uint8_t>)>;

  PtyTransport();
  ~PtyTransport();
  PtyTransport(const PtyTransport&) = delete;
  PtyTransport& operator=(const PtyTransport&) = delete;

  bool IsReady() const { return master_ >= 0; }
  // The device a link opens (/dev/pts/N).
  const std::string& DevicePath() const { return devicePath_; }

  // Set before bytes are expected; replaced under the transport's lock.
  void SetReceiver(Receiver receiver);

  // Writes all bytes in one write call. False once hung up.
  bool Write(std::span<const std::uint8_t> bytes);
  // Writes the bytes one at a time with a pause after each (for peers that trickle).
  bool WriteSlowly(std::span<const std::uint8_t> bytes, std::chrono::milliseconds gap);

  // Closes the line as a pulled cable does: the link's end sees a hang-up. Stops the thread.
  void HangUp();
  bool HungUp() const;

 private:
  void Run();
  void Stop();

  int master_ = -1;
  int slave_ = -1;  // held so that the device stays while the link closes and opens it
  int stopFd_ = -1;
  std::string devicePath_;
  std::thread thread_;
  mutable std::mutex mutex_;
  Receiver receiver_;
  std::mutex writeMutex_;
  bool hungUp_ = false;
};

}  // namespace vemo::satsim
