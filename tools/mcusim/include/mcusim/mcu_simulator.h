// A simulated MCU behind a pseudo-terminal. It answers the command lines it receives by rule, sends the
// lines a test scripts, and records what it received with the time of arrival.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vemo::mcusim {

enum class AckRule {
  Ack,     // "@"
  Nak,     // "#"
  Silent,  // no answer
};

struct ReceivedLine {
  std::chrono::steady_clock::time_point at;
  std::string line;  // as received, without CR LF
};

class McuSimulator {
 public:
  McuSimulator();
  ~McuSimulator();
  McuSimulator(const McuSimulator&) = delete;
  McuSimulator& operator=(const McuSimulator&) = delete;

  // False when no pseudo-terminal could be made.
  bool IsReady() const { return master_ >= 0; }
  // The device the link opens.
  const std::string& DevicePath() const { return devicePath_; }

  // How "$" lines are answered from now on, and after how long.
  void SetAckRule(AckRule rule, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // The next count "$" lines get no answer whatever the rule.
  void IgnoreNext(int count);
  // Replies after the acknowledgement, as the unit's MCU gives them: "R" gets the version line (digit
  // 2) and the outside temperature "O:42"; the video inputs "v0".."v3" and the display marks "p+" and
  // "p-" are confirmed by sending them back. Off unless turned on.
  void SetReplies(bool on);
  static constexpr std::string_view kVersionText = "SIMMCU 2.0";  // "$V" + this: position 9 is '2'

  // Called with the text of every acknowledged "$" command line (without "$"), after the
  // acknowledgement, on the simulator's reader thread. Setting it waits for a call under way.
  void SetCommandHandler(std::function<void(const std::string&)> handler);

  // Outgoing lines.
  void SendRaw(std::string_view bytes);
  void SendLine(std::string_view text);  // "$", text, CR LF
  void SendKey(std::string_view keyword) { SendLine(keyword); }
  void SendAmFrequency(unsigned kHz, bool seeking = false);
  void SendFmFrequency(unsigned tenKHz, bool seeking = false);
  void SendRdsBlock(unsigned block, std::uint16_t value);  // block 0 A, 1 B, 2 C, 3 D
  void SendRdsGroup(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);
  void SendChangerStatus(std::uint32_t value);  // "C:" with eight hexadecimal digits
  // "C:" with four: bits 8..13 mark discs present in slots 1..6, bits 0..5 busy slots.
  void SendChangerDiscs(std::uint16_t discs);
  void SendAudioValue(unsigned kind, unsigned level, unsigned maximum);
  void SendOutsideTemperature(std::uint32_t value);
  void SendVersion(std::string_view text);  // "$V" and text

  // What arrived so far, oldest first.
  std::vector<ReceivedLine> Received() const;
  std::size_t CountReceived(std::string_view line) const;
  // Waits until at least count lines have arrived; false on time-out.
  bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) const;
  void ClearReceived();

 private:
  void Run();
  void HandleLine(std::string line);

  int master_ = -1;
  int slave_ = -1;  // held open so that the device lives while the link closes and opens it
  int stopFd_ = -1;
  std::string devicePath_;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<ReceivedLine> received_;
  AckRule rule_ = AckRule::Ack;
  std::chrono::milliseconds delay_{0};
  int ignore_ = 0;
  bool replies_ = false;
  std::mutex writeMutex_;
  std::mutex handlerMutex_;
  std::function<void(const std::string&)> handler_;
};

}  // namespace vemo::mcusim
