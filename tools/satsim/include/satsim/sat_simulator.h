// A simulated satellite receiver on a pseudo-terminal: the receiver model answering every frame the head
// unit sends, frames it sends on its own (texts after tunes and song changes, status now and then, reports
// the head unit ignores), a record of every frame received with its time, and faults on demand.
#pragma once

#include "satsim/frame_codec.h"
#include "satsim/pty_transport.h"
#include "satsim/sat_receiver.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vemo::satsim {

struct SatFaults {
  bool silent = false;  // answer nothing
  int dropReplies = 0;  // the next n requests that have replies get none
  std::chrono::milliseconds replyDelay{0};
  bool garbageBefore = false;            // noise before every frame
  bool garbageBetween = false;           // noise between the frames of one write
  int badChecksums = 0;                  // the next n frames sent carry a wrong checksum
  std::chrono::milliseconds trickle{0};  // when set, frames go out one byte at a time with this gap
  bool twoPerWrite = false;              // frames are held back and written in pairs
  bool unsolicitedBeforeReply = false;   // a text frame goes out just before each reply
  bool shortLengths = false;             // text frames with a length below their header
  bool longTexts = false;                // 40-character texts
  bool malformedUtf8 = false;            // texts with broken UTF-8
  bool emptyTexts = false;               // texts of length 0
};

class SatSimulator {
 public:
  SatSimulator();
  ~SatSimulator();
  SatSimulator(const SatSimulator&) = delete;
  SatSimulator& operator=(const SatSimulator&) = delete;

  bool IsReady() const { return transport_.IsReady(); }
  const std::string& DevicePath() const { return transport_.DevicePath(); }

  // The model, changed under the simulator's lock.
  template <typename F>
  auto WithReceiver(F&& f) {
    std::lock_guard lock(mutex_);
    return f(receiver_);
  }
  void SetFaults(const SatFaults& faults);
  // A second peer on the same line (the interface box): frames whose code it owns go to it instead of
  // the receiver, and its replies go out through the same faults. Called with the simulator's lock held.
  void SetSecondPeer(std::function<bool(std::uint8_t code)> owns,
                     std::function<std::vector<Bytes>(const Bytes&)> answer);
  SatFaults Faults() const;

  // Unprompted frames: a song change every songPeriod, a status frame and a signal report every
  // statusPeriod (zero turns either off).
  void SetPeriods(std::chrono::milliseconds songPeriod, std::chrono::milliseconds statusPeriod);

  // Sends one frame now (payload [L, code, ...]) through the faults, or raw bytes as they are.
  void SendPayload(const Bytes& payload);
  void SendRaw(const Bytes& bytes);
  // The next song on the current channel, with its texts sent.
  void ChangeSong();
  void HangUp();

  // Every frame received, oldest first.
  std::vector<ReceivedFrame> Received() const;
  std::vector<Bytes> ReceivedPayloads() const;
  std::size_t BadFramesReceived() const;
  bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
  // Waits for a received frame with this code after the first `after` frames; its index, or -1.
  int WaitForCode(std::uint8_t code, std::size_t after, std::chrono::milliseconds timeout) const;
  void ClearReceived();

 private:
  struct Outgoing {
    std::chrono::steady_clock::time_point due;
    Bytes bytes;
  };
  void OnBytes(std::span<const std::uint8_t> bytes);
  void HandleFrame(const ReceivedFrame& frame);
  // Turns a payload into wire bytes with the faults applied; the caller holds mutex_.
  Bytes WireLocked(Bytes payload);
  Bytes TextFaultsLocked(Bytes payload) const;
  void QueueLocked(Bytes bytes, std::chrono::milliseconds delay);
  void Sender();
  void Ticker();

  PtyTransport transport_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  SatReceiver receiver_;
  std::function<bool(std::uint8_t)> secondOwns_;
  std::function<std::vector<Bytes>(const Bytes&)> secondAnswer_;
  SatFaults faults_;
  FrameCollector collector_;
  std::vector<ReceivedFrame> received_;
  std::size_t bad_ = 0;
  std::deque<Outgoing> outbox_;
  Bytes pairHeld_;
  std::chrono::steady_clock::time_point pairHeldAt_;
  std::chrono::milliseconds songPeriod_{0};
  std::chrono::milliseconds statusPeriod_{0};
  bool stopping_ = false;
  std::thread sender_;
  std::thread ticker_;
};

}  // namespace vemo::satsim
