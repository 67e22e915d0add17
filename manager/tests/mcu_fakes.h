// Fakes of Core, the parameter store, the clock and Manager's window for the MCU link tests.
#pragma once

#include "manager/mcu_interfaces.h"
#include "manager/mcu_keywords.h"
#include "manager/source_manager.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vemo::mcu::testing {

// A registry of running programs that records, in one ordered log, everything done to it.
class FakeCore : public ICoreFacade, public ISourceHost, public IMcuCommandSink {
 public:
  // Holds the four arguments of one PostToAppWindow call, in their order, so a test can check each
  // by name.
  struct WindowPost {
    int app;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  // Programs that run; those in slowToClose keep running after EndApp.
  std::set<int> running;
  // EndApp still logs the request for these, but a test that wants such a program gone must erase
  // it from running itself.
  std::set<int> slowToClose;
  // An entry here wins over running in GetAppStatus and outlives EndApp, which does not touch it.
  std::map<int, DWORD> status;
  std::vector<std::string> log;
  std::vector<WindowPost> windowPosts;
  std::deque<DWORD> posted;
  std::deque<int> retries;  // programs whose selection was posted again
  bool hasWindows = true;

  // The log line puts the code before lParam, unlike the parameter order: SendAppMsg(6, 6699, 500)
  // is logged as "msg 6 500 6699". The call is logged even when the program does not run and the
  // result is 0.
  int SendAppMsg(int id, LPARAM lParam, DWORD code) override {
    std::lock_guard lock(mutex_);
    log.push_back("msg " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(lParam));
    return running.contains(id) ? 1 : 0;
  }
  bool IsAppRunning(int id) override { return running.contains(id); }
  // Without a stored status the answer is derived from running: APP_STATUS_RUNNING for a program
  // in the set, 0 for any other.
  DWORD GetAppStatus(int id) override {
    const auto it = status.find(id);
    return it == status.end() ? (running.contains(id) ? APP_STATUS_RUNNING : 0) : it->second;
  }
  void SetAppStatus(int id, DWORD s) override {
    status[id] = s;
    log.push_back("status " + std::to_string(id) + " " + std::to_string(s));
  }
  void EndApp(int id) override {
    log.push_back("end " + std::to_string(id));
    if (!slowToClose.contains(id)) running.erase(id);
  }
  // With hasWindows off, the post is refused and leaves no trace in windowPosts. A successful post
  // goes to windowPosts and not to the log.
  bool PostToAppWindow(int id, UINT message, WPARAM wParam, LPARAM lParam) override {
    std::lock_guard lock(mutex_);
    if (!hasWindows) return false;
    windowPosts.push_back({id, message, wParam, lParam});
    return true;
  }

  // The program counts as running at once and the start never fails; its entry in status, if it
  // has one, stays as it was.
  int RunApplication(int id) override {
    log.push_back("run " + std::to_string(id));
    running.insert(id);
    return 1;
  }
  void StartVideoInput() override { log.push_back("video-input"); }
  // Nothing handles the code here. It waits in posted until the test takes it out and delivers it,
  // which lets the test choose when the event arrives.
  void PostMcuEvent(DWORD code) override {
    log.push_back("post " + std::to_string(code));
    posted.push_back(code);
  }
  void PostSourceRetry(int id) override {
    log.push_back("retry " + std::to_string(id));
    retries.push_back(id);
  }
  void SetTimer(UINT id, UINT ms) override { log.push_back("timer " + std::to_string(id) + " " + std::to_string(ms)); }
  void KillTimer(UINT id) override { log.push_back("kill " + std::to_string(id)); }
  void Sleep(UINT ms) override { log.push_back("sleep " + std::to_string(ms)); }

  // Uses the real conversion, so the log shows the text and not the number: CORE_CMD_FM_FREQ_BASE
  // + 9810 becomes "mcu F09810". A code without text returns 0 and is not logged.
  int SendMcuCode(DWORD code, int) override {
    const auto text = McuCodeToText(code);
    if (!text) return 0;
    log.push_back("mcu " + *text);
    return 1;
  }

  // Returns a copy made under the lock, so a test can poll it while another thread is posting.
  std::vector<WindowPost> WindowPosts() {
    std::lock_guard lock(mutex_);
    return windowPosts;
  }

  // Empties the log as it returns it, so each call yields just the entries added since the one
  // before.
  std::vector<std::string> TakeLog() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

 private:
  std::mutex mutex_;
};

class FakeParams : public IParamStore {
 public:
  // A later call replaces both value and flag. The flag is kept beside the value so that tests can
  // check which settings were stored as temporary.
  void SetInt(std::string_view name, int value, bool temporary) override {
    std::lock_guard lock(mutex_);
    ints[std::string(name)] = {value, temporary};
  }
  void SetString(std::string_view name, std::string_view value, bool temporary) override {
    std::lock_guard lock(mutex_);
    strings[std::string(name)] = {std::string(value), temporary};
  }
  // A name that was never set gives nullopt, which differs from a stored empty string. Values
  // stored with SetInt are not found here.
  std::optional<std::string> GetString(std::string_view name) override {
    std::lock_guard lock(mutex_);
    const auto it = strings.find(std::string(name));
    if (it == strings.end()) return std::nullopt;
    return it->second.first;
  }

  std::map<std::string, std::pair<int, bool>> ints;
  std::map<std::string, std::pair<std::string, bool>> strings;

 private:
  std::mutex mutex_;
};

class FakeClock : public IMcuClock {
 public:
  // Time stands still until the test assigns now, so intervals are exact and need no sleeping.
  std::uint32_t TickMs() override { return now; }
  std::uint32_t now = 1000;
};

// Manager's window: records what the link posts and lets a test wait for it.
class FakeWindow : public IMcuNotify {
 public:
  // The lock is released before the notification, so a woken waiter does not run straight into a
  // mutex still held here.
  void PostMcuEvent(DWORD code) override {
    {
      std::lock_guard lock(mutex_);
      codes_.push_back(code);
    }
    cv_.notify_all();
  }
  void PostSoundEvent(McuSoundEvent event) override {
    {
      std::lock_guard lock(mutex_);
      sounds_.push_back(event);
    }
    cv_.notify_all();
  }
  // Returns all codes since construction, not just the new ones, so count is a running total:
  // after waiting for 2, the next two need a wait for 4. On a time-out it returns what has
  // arrived, and the caller's comparison fails instead of the test hanging.
  std::vector<DWORD> WaitForCodes(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, timeout, [&] { return codes_.size() >= count; });
    return codes_;
  }
  std::vector<McuSoundEvent> WaitForSounds(std::size_t count,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, timeout, [&] { return sounds_.size() >= count; });
    return sounds_;
  }

 private:
  std::mutex mutex_;
  // Shared by codes and sounds. A waiter may be woken by the other kind, and its predicate then
  // sends it back to waiting.
  std::condition_variable cv_;
  std::vector<DWORD> codes_;
  std::vector<McuSoundEvent> sounds_;
};

}  // namespace vemo::mcu::testing
