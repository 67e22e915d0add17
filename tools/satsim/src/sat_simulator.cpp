/*
 * Puts a SatReceiver behind a transport and can spoil its output on purpose, to try out the
 * program at the other end. Incoming frames are answered by HandleFrame, replies pass through
 * WireLocked for framing and faults, QueueLocked gives them a due time, and the Sender thread
 * writes them. The Ticker thread adds song changes and periodic status through the same queue. One
 * mutex guards the receiver, faults, queue and log; HandleFrame and the methods ending in Locked
 * expect it to be held.
 */
#include "satsim/sat_simulator.h"

#include <algorithm>

namespace vemo::satsim {
namespace {

const Bytes kNoise{0x00, 0x12, 0xFF, 0x13, 0x55, 0xAA};

bool IsTune(std::uint8_t code) { return code == 0x27 || code == 0x22 || code == 0x23; }
bool IsText(std::uint8_t code) { return code >= kCategoryFrame && code <= kTitleFrame; }

}  // namespace

SatSimulator::SatSimulator() {
  transport_.SetReceiver([this](std::span<const std::uint8_t> bytes) { OnBytes(bytes); });
  sender_ = std::thread(&SatSimulator::Sender, this);
  ticker_ = std::thread(&SatSimulator::Ticker, this);
}

SatSimulator::~SatSimulator() {
  // Cleared first so that no more input is delivered during shutdown. Frames still in the queue
  // are dropped, not sent.
  transport_.SetReceiver(nullptr);
  {
    // Setting the flag under the lock means a thread about to wait cannot miss the notify. The
    // joins come after the lock is released, as both threads need it to finish.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  sender_.join();
  ticker_.join();
}

void SatSimulator::SetFaults(const SatFaults& faults) {
  std::lock_guard lock(mutex_);
  faults_ = faults;
  // A frame held for pairing is let go at once when pairing is turned off. faults_ is already
  // replaced here, so QueueLocked does not hold it again.
  if (!faults_.twoPerWrite && !pairHeld_.empty()) {
    QueueLocked(std::move(pairHeld_), std::chrono::milliseconds(0));
    pairHeld_.clear();
  }
}

SatFaults SatSimulator::Faults() const {
  std::lock_guard lock(mutex_);
  return faults_;
}

// A period of zero turns that timer off. The notify makes Ticker work out its next wake-up again.
void SatSimulator::SetPeriods(std::chrono::milliseconds songPeriod, std::chrono::milliseconds statusPeriod) {
  {
    std::lock_guard lock(mutex_);
    songPeriod_ = songPeriod;
    statusPeriod_ = statusPeriod;
  }
  changed_.notify_all();
}

void SatSimulator::SendPayload(const Bytes& payload) {
  std::lock_guard lock(mutex_);
  // Faults are applied when a frame is queued, so changing them later does not alter frames
  // already framed.
  QueueLocked(WireLocked(payload), std::chrono::milliseconds(0));
}

void SatSimulator::SendRaw(const Bytes& bytes) {
  std::lock_guard lock(mutex_);
  // Raw bytes skip framing, checksum and text faults, but pairing and the noise between frames
  // still apply to them.
  QueueLocked(bytes, std::chrono::milliseconds(0));
}

void SatSimulator::ChangeSong() {
  std::lock_guard lock(mutex_);
  receiver_.NextSong();
  const auto texts = receiver_.TextFrames();
  // Positions 2 and 3 are artist and title, the texts that differ between songs of one channel.
  for (std::size_t i = 2; i < texts.size(); ++i) QueueLocked(WireLocked(texts[i]), std::chrono::milliseconds(0));
}

void SatSimulator::HangUp() { transport_.HangUp(); }

std::vector<ReceivedFrame> SatSimulator::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<Bytes> SatSimulator::ReceivedPayloads() const {
  std::lock_guard lock(mutex_);
  std::vector<Bytes> payloads;
  for (const auto& f : received_) payloads.push_back(f.payload);
  return payloads;
}

std::size_t SatSimulator::BadFramesReceived() const {
  std::lock_guard lock(mutex_);
  return bad_;
}

bool SatSimulator::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

// Returns the position in the log of the first match at or beyond after, or -1 on timeout. Passing
// the result plus one finds the next match; ClearReceived makes old positions meaningless.
int SatSimulator::WaitForCode(std::uint8_t code, std::size_t after, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  int found = -1;
  changed_.wait_for(lock, timeout, [&] {
    for (std::size_t i = after; i < received_.size(); ++i) {
      if (received_[i].Code() == code) {
        found = static_cast<int>(i);
        return true;
      }
    }
    return false;
  });
  return found;
}

void SatSimulator::ClearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
  bad_ = 0;
}

void SatSimulator::OnBytes(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  for (auto& frame : collector_.Feed(bytes)) {
    if (!frame.checksumOk) {
      ++bad_;
    } else {
      // Handled before the move below empties the frame. The lock is held for the whole batch, so
      // a waiter that sees a frame in the log also finds its replies queued.
      HandleFrame(frame);
    }
    received_.push_back(std::move(frame));
  }
  changed_.notify_all();
}

// Both functions run with the mutex held, so they must not call back into methods that take it.
void SatSimulator::SetSecondPeer(std::function<bool(std::uint8_t)> owns,
                                 std::function<std::vector<Bytes>(const Bytes&)> answer) {
  std::lock_guard lock(mutex_);
  secondOwns_ = std::move(owns);
  secondAnswer_ = std::move(answer);
}

void SatSimulator::HandleFrame(const ReceivedFrame& frame) {
  // A frame the second peer owns does not reach the receiver at all.
  if (secondOwns_ && secondAnswer_ && secondOwns_(frame.Code())) {
    if (faults_.silent) return;
    for (const auto& reply : secondAnswer_(frame.payload)) QueueLocked(WireLocked(reply), faults_.replyDelay);
    return;
  }
  // The receiver is asked even when silent, so tuning and power requests still change its state
  // while nothing is sent back.
  const auto replies = receiver_.Answer(frame.payload);
  if (faults_.silent) return;
  // Only requests that have a reply use up the count, and all replies to such a request are
  // dropped together.
  if (!replies.empty() && faults_.dropReplies > 0) {
    --faults_.dropReplies;
    return;
  }
  if (!replies.empty() && faults_.unsolicitedBeforeReply) {
    // Position 1 is the channel name, sent ahead of the reply that was asked for.
    QueueLocked(WireLocked(receiver_.TextFrames()[1]), faults_.replyDelay);
  }
  for (const auto& reply : replies) QueueLocked(WireLocked(reply), faults_.replyDelay);
  // Answer has already tuned, so these texts describe the new channel. They are outside the reply
  // list, so dropReplies does not touch them.
  if (IsTune(frame.Code()) && receiver_.PoweredOn()) {
    // The receiver tells what it tuned to without being asked, a moment later.
    for (const auto& text : receiver_.TextFrames()) {
      QueueLocked(WireLocked(text), faults_.replyDelay + std::chrono::milliseconds(30));
    }
  }
}

Bytes SatSimulator::TextFaultsLocked(Bytes payload) const {
  // Only text frames are changed. If several text faults are on, the first in this chain wins.
  if (payload.size() < 2 || !IsText(payload[1])) return payload;
  const std::size_t header = payload[1] == kCategoryFrame ? 4 : 5;  // L, code and the bytes before the text
  if (faults_.shortLengths) {
    // Taking the smaller size keeps resize from lengthening a frame. A title is cut to 4 bytes
    // here, one short of its full header.
    payload.resize(std::min<std::size_t>(payload.size(), header - 1));
  } else if (faults_.emptyTexts) {
    payload.resize(std::min<std::size_t>(payload.size(), header));
  } else if (faults_.longTexts) {
    payload.resize(std::min<std::size_t>(payload.size(), header));
    for (int i = 0; i < 40; ++i) payload.push_back(static_cast<std::uint8_t>('A' + i % 26));
  } else if (faults_.malformedUtf8) {
    payload.resize(std::min<std::size_t>(payload.size(), header));
    for (std::uint8_t b : {0x41, 0xC3, 0x28, 0x80, 0xE2, 0x82, 0xF0, 0x42}) payload.push_back(b);
  }
  // The length is made to match the changed text, so the frame still parses. A title with its text
  // emptied has 5 bytes and a length of 4.
  payload[0] = static_cast<std::uint8_t>(payload.size() - 1);
  return payload;
}

Bytes SatSimulator::WireLocked(Bytes payload) {
  // Text faults come before encoding so that the checksum covers them; a frame meant to have a bad
  // checksum is spoiled only afterwards.
  Bytes wire = EncodeFrame(TextFaultsLocked(std::move(payload)));
  if (faults_.badChecksums > 0) {
    --faults_.badChecksums;
    wire.back() ^= 0x5A;
  }
  if (faults_.garbageBefore) wire.insert(wire.begin(), kNoise.begin(), kNoise.end());
  return wire;
}

void SatSimulator::QueueLocked(Bytes bytes, std::chrono::milliseconds delay) {
  if (faults_.twoPerWrite) {
    // The first frame of a pair is held back. The second is joined to it, and both leave in one
    // write at the second one's due time.
    if (pairHeld_.empty()) {
      pairHeld_ = std::move(bytes);
      pairHeldAt_ = std::chrono::steady_clock::now() + delay;
      changed_.notify_all();
      return;
    }
    Bytes pair = std::move(pairHeld_);
    pairHeld_.clear();
    if (faults_.garbageBetween) pair.insert(pair.end(), kNoise.begin(), kNoise.end());
    pair.insert(pair.end(), bytes.begin(), bytes.end());
    bytes = std::move(pair);
  } else if (faults_.garbageBetween) {
    bytes.insert(bytes.begin(), kNoise.begin(), kNoise.end());
  }
  // Sender looks only at the front of the queue, so a later frame is never due before the one
  // ahead of it. If the last one is due in 100 ms, a frame queued with no delay gets that same
  // time.
  auto due = std::chrono::steady_clock::now() + delay;
  // Keep the order of the line even when delays differ.
  if (!outbox_.empty()) due = std::max(due, outbox_.back().due);
  outbox_.push_back({due, std::move(bytes)});
  changed_.notify_all();
}

void SatSimulator::Sender() {
  std::unique_lock lock(mutex_);
  constexpr auto kPairWait = std::chrono::milliseconds(50);
  while (!stopping_) {
    // A held frame waits up to 50 ms past its own due time for a partner.
    if (!pairHeld_.empty() && std::chrono::steady_clock::now() >= pairHeldAt_ + kPairWait) {
      // No second frame came: the lone one goes out by itself.
      outbox_.push_back({pairHeldAt_, std::move(pairHeld_)});
      pairHeld_.clear();
    }
    if (outbox_.empty()) {
      if (pairHeld_.empty()) {
        changed_.wait(lock);
      } else {
        changed_.wait_until(lock, pairHeldAt_ + kPairWait);
      }
      // Back to the top after each wait, since the queue, the held frame or stopping_ may have
      // changed while the mutex was free.
      continue;
    }
    const auto due = outbox_.front().due;
    if (std::chrono::steady_clock::now() < due) {
      changed_.wait_until(lock, due);
      continue;
    }
    Bytes bytes = std::move(outbox_.front().bytes);
    outbox_.pop_front();
    const auto trickle = faults_.trickle;
    // The write runs unlocked, so a slow device does not block incoming frames or callers.
    lock.unlock();
    if (trickle.count() > 0) {
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        transport_.Write(std::span<const std::uint8_t>(&bytes[i], 1));
        std::unique_lock wait(mutex_);
        // Waiting on stopping_ instead of sleeping lets the destructor cut a long trickle short.
        // Other notifies do not shorten the gap, as the predicate stays false.
        if (changed_.wait_for(wait, trickle, [&] { return stopping_; })) break;
      }
    } else {
      transport_.Write(bytes);
    }
    lock.lock();
  }
}

void SatSimulator::Ticker() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  auto nextSong = Clock::now() + songPeriod_;
  auto nextStatus = Clock::now() + statusPeriod_;
  while (!stopping_) {
    const auto now = Clock::now();
    // Brings the next song no further away than one period, so cutting the period from a minute to
    // a second takes effect at once.
    if (songPeriod_.count() > 0) nextSong = std::min(nextSong, now + songPeriod_);
    if (statusPeriod_.count() > 0) nextStatus = std::min(nextStatus, now + statusPeriod_);
    if (songPeriod_.count() > 0 && now >= nextSong) {
      nextSong = now + songPeriod_;
      // Power is tested first, so the song does not move on while the receiver is off.
      if (receiver_.PoweredOn() && receiver_.NextSong()) {
        const auto texts = receiver_.TextFrames();
        for (std::size_t i = 2; i < texts.size(); ++i) {
          QueueLocked(WireLocked(texts[i]), std::chrono::milliseconds(0));
        }
      }
    }
    if (statusPeriod_.count() > 0 && now >= nextStatus) {
      nextStatus = now + statusPeriod_;
      if (receiver_.PoweredOn() && !faults_.silent) {
        QueueLocked(WireLocked(receiver_.StatusFrame()), std::chrono::milliseconds(0));
        QueueLocked(WireLocked(Bytes{3, kSignalReport, 1, 3}), std::chrono::milliseconds(0));
      }
    }
    // A timer that is off is parked an hour ahead; otherwise its past time would make the wait
    // return at once, over and over. When it is turned on again, the std::min above pulls it back.
    if (songPeriod_.count() == 0) nextSong = now + std::chrono::hours(1);
    if (statusPeriod_.count() == 0) nextStatus = now + std::chrono::hours(1);
    changed_.wait_until(lock, std::min(nextSong, nextStatus));
  }
}

}  // namespace vemo::satsim
