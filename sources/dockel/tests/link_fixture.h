// The link against the simulated dock on a pseudo-terminal, with what it posted to its dialog and sent
// to Manager recorded.
#pragma once

#include <core/core_cmd.h>
#include <docksim/dock_simulator.h>

#include "dockel/accessory_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vemo::dockel {

using namespace std::chrono_literals;

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

struct Posted {
  UINT message;
  WPARAM wParam;
};

class LinkTest : public ::testing::Test {
 protected:
  LinkTest() {
    link_.SetParts({[this](UINT m, WPARAM w, LPARAM) {
                      std::lock_guard lock(mutex_);
                      posted_.push_back({m, w});
                    },
                    [this](DWORD code) {
                      std::lock_guard lock(mutex_);
                      toManager_.push_back(code);
                    }});
  }
  void TearDown() override { link_.Close(); }

  // Opens the link and waits for the start-up sequence to finish (the dock plays or stays stopped).
  void OpenAndLink() {
    ASSERT_TRUE(dock_.IsReady());
    ASSERT_EQ(link_.Open(dock_.DevicePath()), 0);
    ASSERT_TRUE(WaitUntil([&] { return link_.IsLinked(); }, 5s));
    ASSERT_TRUE(WaitUntil([&] { return ManagerGot(CORE_CMD_ACCESSORY_ON) == 1; }, 2s));
    // The start-up ends with a status request; wait until its answers have gone out.
    ASSERT_TRUE(dock_.WaitForRequests(0x001C, 1, 5s));
    ASSERT_TRUE(dock_.WaitForRequests(0x002F, 1, 5s));
    std::this_thread::sleep_for(100ms);
  }

  std::size_t CountPosted(UINT message, WPARAM wParam) {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& p : posted_) n += p.message == message && p.wParam == wParam;
    return n;
  }
  std::size_t ManagerGot(DWORD code) {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (auto c : toManager_) n += c == code;
    return n;
  }

  // The group-4 commands the dock received since the last ClearFrames, in order.
  std::vector<std::uint16_t> Commands() {
    std::vector<std::uint16_t> out;
    for (const auto& p : dock_.Requests()) {
      if (p.size() >= 3 && p[0] == 0x04) out.push_back(static_cast<std::uint16_t>(p[1] << 8 | p[2]));
    }
    return out;
  }

  docksim::DockSimulator dock_;
  CAccessoryLink link_;
  std::mutex mutex_;
  std::vector<Posted> posted_;
  std::vector<DWORD> toManager_;
};

}  // namespace vemo::dockel
