// A simulated player dock behind a pseudo-terminal, speaking the accessory protocol: frames FF 55, a
// length byte L, L payload bytes and a checksum that makes L, payload and checksum sum to 0 mod 256.
//
// Group 0, command 0x01 with mode 4 enters the extended remote mode (group 4), mode 2 leaves it; both
// are answered with group 0 command 0x02 (status 0, command 0x01). Before mode 4 every group-4 request
// gets a failure acknowledgement. In group 4 the simulator answers (numbers big-endian):
//
//   0x0012 identify          -> 0x0013, two bytes of protocol version (1, 12)
//   0x0018 count of category -> 0x0019, count 32-bit
//   0x001A record names      -> 0x001B, position 32-bit and the UTF-8 name (one record per request)
//   0x001C play status       -> 0x001D, length ms, elapsed ms (32-bit each), state (0 stop, 1 play, 2 pause)
//   0x001E current index     -> 0x001F, index 32-bit (0xFFFFFFFF with no play list)
//   0x0020/22/24 title, artist, album of an index -> 0x0021/23/25, the UTF-8 text (no terminator)
//   0x002C shuffle, 0x002F repeat -> 0x002D / 0x0030 with the mode byte
//   0x0035 track count       -> 0x0036, count 32-bit
// and acknowledges 0x0016, 0x0017, 0x0026, 0x0028, 0x0029, 0x002E, 0x0031 and 0x0037 with 0x0001:
// a status byte (0 success, 2 bad parameter, 4 not in mode 4, 5 unknown command) and the command.
// Notifications (0x0027, a kind byte and a 32-bit value) follow 0x0026 with 1: the elapsed time (kind 4)
// every notify period while playing, kind 1 when the track changes by itself.
#pragma once

#include "docksim/dock_catalogue.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vemo::docksim {

using Bytes = std::vector<std::uint8_t>;

// A whole frame from the FF 55 to the checksum.
Bytes MakeFrame(const Bytes& payload);
std::uint8_t FrameChecksum(const Bytes& payload);

struct FrameRecord {
  std::chrono::steady_clock::time_point at;
  bool fromDock = false;  // false: a request the dock received
  Bytes payload;          // without FF 55, length and checksum
};

enum class PlayState : std::uint8_t { Stopped = 0, Playing = 1, Paused = 2 };

struct DockStatus {
  bool extendedMode = false;
  bool notifications = false;
  PlayState state = PlayState::Stopped;
  std::uint32_t index = 0xFFFFFFFF;
  std::uint32_t trackCount = 0;
  std::uint32_t elapsedMs = 0;
  std::uint8_t shuffle = 0;
  std::uint8_t repeat = 0;
  int playingCategory = 0;  // 0: nothing played from a selection yet
  int playingRecord = -1;
};

class DockSimulator {
 public:
  // Milliseconds of a clock the dock keeps its playing time by; the steady clock unless a test sets one.
  using Clock = std::function<std::int64_t()>;

  explicit DockSimulator(Catalogue catalogue = DefaultCatalogue());
  ~DockSimulator();
  DockSimulator(const DockSimulator&) = delete;
  DockSimulator& operator=(const DockSimulator&) = delete;

  bool IsReady() const { return master_ >= 0; }
  const std::string& DevicePath() const { return devicePath_; }

  // ---- the dock's state, for scenarios ----
  void SetClock(Clock clock);
  void SetCatalogue(Catalogue catalogue);
  // Makes the dock stopped with nothing to play, or paused/playing `record` of `category` at `index`.
  void SetStopped();
  void SetPlaying(int category, int record, std::uint32_t index, bool paused);
  void SetModes(std::uint8_t shuffle, std::uint8_t repeat);
  DockStatus Status() const;
  void SetNotifyPeriod(std::chrono::milliseconds period);

  // ---- misbehaviour ----
  // The next `count` identify requests (0x0012) get a failure acknowledgement; -1 for all of them.
  void FailProbes(int count);
  // The next `count` requests with this group-4 command get a failure acknowledgement.
  void FailCommand(std::uint16_t command, int count);
  // Requests are read but not answered.
  void SetSilent(bool silent);
  // Every reply waits this long first.
  void SetReplyDelay(std::chrono::milliseconds delay);
  // Replies go out one byte at a time with this gap between bytes (0: whole frames).
  void SetByteGap(std::chrono::milliseconds gap);
  // The next `count` replies carry a wrong checksum.
  void CorruptReplies(int count);
  // These bytes go out before every reply.
  void SetGarbageBeforeReplies(Bytes garbage);
  // A time notification goes out just before each of the next `count` replies.
  void NotifyBeforeReplies(int count);
  // Bytes take the time they take on a line of this speed, both ways (0: as fast as possible).
  void SetBaud(unsigned baud);
  // Raw bytes to the unit, now.
  void SendRaw(const Bytes& bytes);
  void SendNotification(std::uint8_t kind, std::uint32_t value);
  // The dock goes away: the terminal is hung up and every later write fails.
  void HangUp();

  // ---- what happened ----
  std::vector<FrameRecord> Frames() const;
  // Requests received (payloads), oldest first.
  std::vector<Bytes> Requests() const;
  // Requests with this group-4 command (or group 0 when command < 0x100 and group0 is set).
  std::size_t CountRequests(std::uint16_t command) const;
  std::size_t CountModeRequests(std::uint8_t mode) const;
  // Waits until `done` holds for the frames so far; false on time-out.
  bool WaitFor(const std::function<bool(const std::vector<FrameRecord>&)>& done, std::chrono::milliseconds limit) const;
  bool WaitForRequests(std::uint16_t command, std::size_t count, std::chrono::milliseconds limit) const;
  void ClearFrames();

 private:
  void Run();
  void OnBytes(const std::uint8_t* data, std::size_t size);
  void HandleRequest(const Bytes& payload);
  void HandleGroup4(std::uint16_t command, const Bytes& payload);
  void Reply(Bytes payload);
  void Ack(std::uint16_t command, std::uint8_t status);
  void WriteFrame(const Bytes& payload, bool corrupt);
  void WriteBytes(const std::uint8_t* data, std::size_t size);
  void Tick();
  // With mutex_ held.
  std::uint32_t ElapsedLocked() const;
  void StartTrackLocked(std::uint32_t index);
  const std::vector<Track>* PlayListLocked() const;
  void Record(bool fromDock, const Bytes& payload);

  int master_ = -1;
  int slave_ = -1;
  int stopFd_ = -1;
  std::string devicePath_;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Catalogue catalogue_;
  Clock clock_;
  DockStatus status_;
  std::int64_t startedAt_ = 0;  // clock time at which the elapsed time was elapsedMs
  int selectedCategory_ = 0;    // 0x0017's choice, played by 0x0028
  int selectedRecord_ = -1;
  int probeFailures_ = 0;
  std::uint16_t failCommand_ = 0;
  int failCount_ = 0;
  bool silent_ = false;
  std::chrono::milliseconds delay_{0};
  std::chrono::milliseconds byteGap_{0};
  std::chrono::milliseconds notifyPeriod_{500};
  std::int64_t lastNotify_ = 0;
  int corrupt_ = 0;
  int notifyBefore_ = 0;
  unsigned baud_ = 0;
  Bytes garbage_;
  bool hungUp_ = false;
  Bytes inbound_;
  std::vector<FrameRecord> frames_;
  std::mutex writeMutex_;
};

}  // namespace vemo::docksim
