// Manager's serial link to the MCU: the port, the queue of command lines that are repeated until the MCU
// answers, the reader that cuts incoming lines and parses them, and the thread that waits for the named
// sound events.
#pragma once

#include <base/wintypes.h>
#include <serial/serial_port.h>

#include "manager/mcu_frames.h"
#include "manager/mcu_interfaces.h"
#include "manager/mcu_parser.h"
#include "manager/mcu_send_queue.h"
#include "manager/mcu_sync.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

namespace vemo::mcu {

struct McuLinkParts {
  ICoreFacade* core = nullptr;
  IParamStore* params = nullptr;
  IMcuClock* clock = nullptr;  // the system clock when not given
  // Makes the waiter for the named sound events at each open; the platform's named events when not given.
  std::function<std::unique_ptr<ISoundEventSource>()> soundEvents;
};

class CMcuLink : public IMcuCommandSink {
 public:
  static constexpr int kAckTimeoutMs = 2000;
  static constexpr int kDebugAckTimeoutMs = 5000;
  static constexpr int kMaxSends = 5;
  static constexpr std::uint32_t kRateLimitMs = 200;

  explicit CMcuLink(McuLinkParts parts = {});
  ~CMcuLink() override;
  CMcuLink(const CMcuLink&) = delete;
  CMcuLink& operator=(const CMcuLink&) = delete;

  // The window that receives WM_MCU_EVENT and the sound events; set before the port is opened.
  void SetNotifyWindow(IMcuNotify* window) { notify_.store(window); }

  // 0 when the port is open and the threads run; -1 when the port or its settings failed; -2 when the
  // threads could not be started. The port is closed again on failure.
  int OpenMcuPort(std::string_view portName);
  // Stops and joins every thread and closes the port; waiting producers return 0. Safe to repeat.
  void CloseMcuLink();
  bool IsOpen() const { return open_.load(); }

  // Queues one command line; 1 when queued, 0 when closed, null or longer than 28 characters.
  int QueueMcuText(const char* text, int ackTimeoutMs);
  // Converts a code into its text under the call and voice-mixing rules and queues it; 0 when nothing
  // was queued.
  int SendMcuCode(DWORD code, int ackTimeoutMs = kAckTimeoutMs) override;
  // "s:%04X" and CR LF: the line on the wire ends with two CR LF pairs.
  int SendMcuSoundValue(DWORD value);
  // The parameter "debug", when it begins with "i", as "i" and its next six characters.
  int SendMcuDebugLine();

  // Set while an outside call runs (codes 1305 and 1306): "GA2" is then held back.
  void SetOutsideCall(bool active) { outsideCall_.store(active); }
  int VersionDigit() const { return parser_.VersionDigit(); }

  // One line from the MCU as the reader handles it (also used by tests and benchmarks).
  void HandleMcuLine(std::string_view line);

 private:
  void McuWriterThread();
  void McuReaderThread();
  void SoundEventThread();
  void StopThreads();

  McuLinkParts parts_;
  IMcuClock& clock_;
  std::atomic<IMcuNotify*> notify_{nullptr};
  serial::SerialPort port_;
  CMcuLineParser parser_;
  CMcuSendQueue queue_;
  CClosableEvent ack_;
  CClosableEvent readerStop_;
  CMcuLineCollector collector_;
  std::unique_ptr<ISoundEventSource> soundEvents_;
  std::thread writer_;
  std::thread reader_;
  std::thread soundThread_;
  std::atomic<bool> open_{false};

  std::atomic<bool> callAudio_{false};
  std::atomic<bool> naviMix_{false};
  std::atomic<bool> outsideCall_{false};
  std::uint32_t lastLimitedPost_ = 0;
  bool postedLimited_ = false;
};

}  // namespace vemo::mcu
