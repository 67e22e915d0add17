/*
 * Plays the device at the far end of a link: bytes from the transport are cut into frames, each
 * frame is logged, and one with a good checksum is answered from the model. Work arrives on three
 * paths, the transport's receiver callback, the ticker thread and callers' own threads, and one
 * mutex guards the model, the log and the settings they share. Writes to the transport are made
 * with that mutex released. The same condition variable wakes the ticker and anyone waiting for a
 * logged frame.
 */
#include "satsim/box_simulator.h"

#include <algorithm>

namespace vemo::satsim {

BoxSimulator::BoxSimulator(BoxCatalogue catalogue) : model_(std::move(catalogue)) {
  transport_.SetReceiver([this](std::span<const std::uint8_t> bytes) { OnBytes(bytes); });
  ticker_ = std::thread(&BoxSimulator::Ticker, this);
}

BoxSimulator::~BoxSimulator() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  // Joined outside the locked block, because Ticker has to retake the mutex before it can see
  // stopping_ and return.
  ticker_.join();
  // The receiver lambda holds this, so it is dropped before the members go away.
  transport_.SetReceiver({});
}

void BoxSimulator::SetPresent(bool present) {
  std::lock_guard lock(mutex_);
  model_.Status().present = present;
}

void BoxSimulator::SetIdle() {
  std::lock_guard lock(mutex_);
  model_.SetIdle();
}

void BoxSimulator::SetPlaying(int category, int record, int index, bool paused, int elapsedSeconds) {
  std::lock_guard lock(mutex_);
  model_.SetPlaying(category, record, index, paused, elapsedSeconds);
}

void BoxSimulator::SetSilent(bool silent) {
  std::lock_guard lock(mutex_);
  silent_ = silent;
}

// A period of zero or less stops the periodic status frames. The notify wakes Ticker so that it
// looks at the new period.
void BoxSimulator::SetStatusPeriod(std::chrono::milliseconds period) {
  std::lock_guard lock(mutex_);
  period_ = period;
  changed_.notify_all();
}

// Each of the next count text requests gets a status frame ahead of its reply; Handle counts them
// down.
void BoxSimulator::StatusBeforeReplies(int count) {
  std::lock_guard lock(mutex_);
  statusBefore_ = count;
}

BoxStatus BoxSimulator::Status() const {
  std::lock_guard lock(mutex_);
  return model_.Status();
}

Bytes BoxSimulator::StatusPayload() const {
  std::lock_guard lock(mutex_);
  return model_.StatusPayload();
}

void BoxSimulator::Send(const Bytes& payload) { transport_.Write(EncodeFrame(payload)); }

void BoxSimulator::SendStatus() { Send(StatusPayload()); }

void BoxSimulator::SendRaw(const Bytes& bytes) { transport_.Write(bytes); }

std::vector<ReceivedFrame> BoxSimulator::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t BoxSimulator::CountCode(std::uint8_t code) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(received_.begin(), received_.end(), [&](const ReceivedFrame& f) { return f.Code() == code; }));
}

// Counts over the whole log since the last ClearReceived, including frames with a bad checksum.
// Returns false on timeout.
bool BoxSimulator::WaitForCode(std::uint8_t code, std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(received_.begin(), received_.end(),
                                                  [&](const ReceivedFrame& f) { return f.Code() == code; })) >= count;
  });
}

void BoxSimulator::ClearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

void BoxSimulator::OnBytes(std::span<const std::uint8_t> bytes) {
  for (const ReceivedFrame& frame : collector_.Feed(bytes)) {
    {
      // Locked per frame and released before Handle, which takes the mutex itself. A waiter can
      // therefore see a frame before its reply has been written.
      std::lock_guard lock(mutex_);
      received_.push_back(frame);
      changed_.notify_all();
    }
    if (frame.checksumOk) Handle(frame);
  }
}

void BoxSimulator::Handle(const ReceivedFrame& frame) {
  std::vector<Bytes> out;
  {
    std::lock_guard lock(mutex_);
    // Silence returns before the model sees the request, so a request made meanwhile changes
    // nothing in it.
    if (silent_) return;
    const std::uint8_t code = frame.Code();
    const bool text = code == 0x0A || (code >= 0x0C && code <= 0x0F);
    if (text && statusBefore_ > 0) {
      --statusBefore_;
      out.push_back(model_.StatusPayload());
    }
    for (auto& reply : model_.Answer(frame.payload)) out.push_back(std::move(reply));
  }
  // Replies are gathered under the lock but written after it, so a slow write does not hold up
  // other users of the mutex.
  for (const Bytes& payload : out) Send(payload);
}

// The playing time runs on in whole seconds; a status frame goes out every period.
void BoxSimulator::Ticker() {
  auto lastSecond = std::chrono::steady_clock::now();
  auto lastStatus = lastSecond;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The 50 ms limit bounds how late a tick or status can be. Waking early on a notify does no
    // harm, since both branches compare times.
    changed_.wait_for(lock, std::chrono::milliseconds(50));
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSecond >= std::chrono::seconds(1)) {
      lastSecond = now;
      model_.Tick();
    }
    if (period_.count() > 0 && now - lastStatus >= period_ && !silent_) {
      lastStatus = now;
      const Bytes status = model_.StatusPayload();
      // The payload is already a copy, so the lock can go during the write; stopping_ is read
      // again once it is retaken.
      lock.unlock();
      Send(status);
      lock.lock();
    }
  }
}

}  // namespace vemo::satsim
