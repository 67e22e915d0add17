// A frame link against a pseudo-terminal peer, with an owner that records the frames the reader hands it.
#pragma once

#include <framelink/serial_link.h>
#include <satsim/frame_codec.h>
#include <satsim/pty_transport.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vemo::framelink::test {

using satsim::Bytes;
using namespace std::chrono_literals;

class RecordingOwner : public IFrameOwner {
 public:
  void OnFrame(std::span<const std::uint8_t> payload) override {
    std::lock_guard lock(mutex_);
    frames_.emplace_back(payload.begin(), payload.end());
    arrived_.notify_all();
  }
  bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 2000ms) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return frames_.size() >= count; });
  }
  std::vector<Bytes> Frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Bytes> frames_;
};

// The peer's side: records what the link wrote and answers each complete frame with the bytes it was
// given last. It keeps its own copy of the answer, so a test may replace it between exchanges while
// the transport's thread is answering.
class PeerLine {
 public:
  PeerLine() {
    transport_.SetReceiver([this](std::span<const std::uint8_t> bytes) {
      std::size_t complete = 0;
      Bytes answer;
      std::chrono::milliseconds gap{};
      {
        std::lock_guard lock(mutex_);
        raw_.insert(raw_.end(), bytes.begin(), bytes.end());
        for (auto& frame : collector_.Feed(bytes)) {
          frames_.push_back(std::move(frame));
          ++complete;
        }
        answer = answer_;
        gap = gap_;
        arrived_.notify_all();
      }
      if (answer.empty()) return;
      for (std::size_t i = 0; i < complete; ++i) {
        if (gap == std::chrono::milliseconds{}) {
          transport_.Write(answer);
        } else {
          TrickleAnswer(std::move(answer), gap);
          break;
        }
      }
    });
  }
  ~PeerLine() {
    transport_.SetReceiver(nullptr);
    std::thread trickle;
    {
      std::lock_guard lock(mutex_);
      trickle = std::move(trickle_);
    }
    if (trickle.joinable()) trickle.join();
  }
  PeerLine(const PeerLine&) = delete;
  PeerLine& operator=(const PeerLine&) = delete;

  satsim::PtyTransport& Transport() { return transport_; }
  const std::string& Device() const { return transport_.DevicePath(); }
  // Every later complete frame is answered with these bytes (none when empty), written whole, or one
  // byte at a time with the gap after each when a gap is given.
  void Answer(Bytes answer, std::chrono::milliseconds gap = {}) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
    gap_ = gap;
  }
  bool WaitForBytes(std::size_t count, std::chrono::milliseconds timeout = 2000ms) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return raw_.size() >= count; });
  }
  Bytes Raw() {
    std::lock_guard lock(mutex_);
    return raw_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    raw_.clear();
    frames_.clear();
  }

 private:
  // A trickled answer has its own thread, so that the transport keeps reading while it is written.
  void TrickleAnswer(Bytes answer, std::chrono::milliseconds gap) {
    std::thread previous;
    {
      std::lock_guard lock(mutex_);
      previous = std::move(trickle_);
    }
    if (previous.joinable()) previous.join();
    std::thread next([this, answer = std::move(answer), gap] { transport_.WriteSlowly(answer, gap); });
    std::lock_guard lock(mutex_);
    trickle_ = std::move(next);
  }

  satsim::PtyTransport transport_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  satsim::FrameCollector collector_;
  std::vector<satsim::ReceivedFrame> frames_;
  Bytes raw_;
  Bytes answer_;
  std::chrono::milliseconds gap_{};
  std::thread trickle_;
};

// A link open on the peer's line, with an owner that records what the reader hands it.
class OpenLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.Transport().IsReady());
    link_.SetOwner(&owner_);
    ASSERT_EQ(link_.Open(peer_.Device()), 0);
  }
  void TearDown() override { link_.Close(); }

  PeerLine peer_;
  RecordingOwner owner_;
  CSerialLink link_;
};

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace vemo::framelink::test
