// A frame link against a pseudo-terminal peer, with an owner that records the frames the reader hands it.
#pragma once

#include <framelink/serial_link.h>
#include <satsim/frame_codec.h>
#include <satsim/pty_transport.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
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

// The peer's side: records what the link wrote and answers each complete frame by a rule.
class PeerLine {
 public:
  PeerLine() {
    transport_.SetReceiver([this](std::span<const std::uint8_t> bytes) {
      std::vector<Bytes> answers;
      {
        std::lock_guard lock(mutex_);
        raw_.insert(raw_.end(), bytes.begin(), bytes.end());
        for (auto& frame : collector_.Feed(bytes)) {
          if (answer_) answers.push_back(answer_(frame.payload));
          frames_.push_back(std::move(frame));
        }
        arrived_.notify_all();
      }
      for (const auto& answer : answers) {
        if (!answer.empty()) transport_.Write(answer);
      }
    });
  }
  ~PeerLine() { transport_.SetReceiver(nullptr); }
  PeerLine(const PeerLine&) = delete;
  PeerLine& operator=(const PeerLine&) = delete;

  satsim::PtyTransport& Transport() { return transport_; }
  const std::string& Device() const { return transport_.DevicePath(); }
  void Answer(std::function<Bytes(const Bytes& payload)> rule) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(rule);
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
  satsim::PtyTransport transport_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  satsim::FrameCollector collector_;
  std::vector<satsim::ReceivedFrame> frames_;
  Bytes raw_;
  std::function<Bytes(const Bytes&)> answer_;
};

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace vemo::framelink::test
