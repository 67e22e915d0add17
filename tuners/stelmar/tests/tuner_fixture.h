// A satellite tuner wired to a simulated receiver, with a host that records what the tuner posts.
#pragma once

#include <stelmar/sat_messages.h>
#include <stelmar/sat_tuner.h>

#include <satsim/sat_simulator.h>
#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace vemo::stelmar::test {

using namespace std::chrono_literals;
using satsim::Bytes;

// Keeps posts and timer requests in call order. The mutex allows the tuner to call in from one
// thread while a test reads from another.
class RecordingHost : public ISatTunerHost {
 public:
  void PostToOwner(UINT message, WPARAM wParam) override {
    std::lock_guard lock(mutex_);
    posts_.push_back({message, wParam});
  }
  // Only records the request; no timer is started, so nothing fires after ms.
  void SetOwnerTimer(UINT id, UINT ms) override {
    std::lock_guard lock(mutex_);
    timers_.push_back({id, ms});
  }
  std::wstring SatIniPath() override { return L"\\NAND FLASH\\Profile\\Sat.ini"; }

  // Returns a copy taken under the lock, so a caller can loop over it while new posts arrive.
  std::vector<std::pair<UINT, WPARAM>> Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  // Must not hold mutex_ here: Posts() locks it, and std::mutex is not recursive.
  bool Posted(UINT message) {
    for (const auto& p : Posts()) {
      if (p.first == message) return true;
    }
    return false;
  }
  std::vector<std::pair<UINT, UINT>> Timers() {
    std::lock_guard lock(mutex_);
    return timers_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    posts_.clear();
    timers_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<UINT, WPARAM>> posts_;
  std::vector<std::pair<UINT, UINT>> timers_;
};

class TunerTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.IsReady());
    SatTunerParts parts;
    parts.portName = sim_.DevicePath();
    tuner_ = std::make_unique<CSatTuner>(std::move(parts));
    tuner_->SetOwner(&host_);
    std::filesystem::create_directories(session_.HostPath("NAND FLASH/Profile"));
  }
  // Destroys the tuner while host_, to which it was given a raw pointer, and sim_ are still alive.
  void TearDown() override { tuner_.reset(); }

  // Opens and waits until the start-up commands have gone out; forgets them.
  void OpenQuietly() {
    // A failed ASSERT leaves only this helper, not the calling test. Posts made during start-up
    // stay in host_ until Clear().
    tuner_->Open();
    ASSERT_TRUE(tuner_->WaitLinkIdle(2s));
    ASSERT_TRUE(sim_.WaitForFrames(3, 2s));
    Settle();
  }
  // Lets the link thread finish and the receiver's answers arrive, then applies results.
  void Settle(std::chrono::milliseconds quiet = 150ms) {
    ASSERT_TRUE(tuner_->WaitLinkIdle(6s));
    // An idle link does not mean the answers are in, hence the fixed pause before completions run
    // on the calling thread.
    std::this_thread::sleep_for(quiet);
    tuner_->RunCompletions();
  }
  std::vector<Bytes> Sent() { return sim_.ReceivedPayloads(); }
  std::filesystem::path IniFile() { return session_.HostPath("NAND FLASH/Profile/Sat.ini"); }

  // Members are destroyed in reverse order, so tuner_ must stay declared after sim_ and host_.
  satsim::SatSimulator sim_;
  RecordingHost host_;
  std::unique_ptr<CSatTuner> tuner_;
};

inline std::vector<Bytes> TextRequests() { return {{2, 0x2A, 1}, {2, 0x2B, 1}, {2, 0x2C, 1}, {2, 0x2D, 1}}; }

// Keeps order and duplicates: TextRequests() followed by a one-payload list gives five entries,
// the four requests first.
inline std::vector<Bytes> Join(std::initializer_list<std::vector<Bytes>> parts) {
  std::vector<Bytes> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace vemo::stelmar::test
