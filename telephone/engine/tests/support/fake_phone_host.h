// A phone host for tests: records posted events, message boxes and command messages, keeps parameters in
// memory, puts the profile folder in the test's session and runs on a fake clock that sleeping moves on.
#pragma once

#include <telephone/phone_host.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct PostedEvent {
  int code = 0;
  LPARAM data = 0;
  bool operator==(const PostedEvent&) const = default;
};

class FakePhoneHost final : public IPhoneHost {
 public:
  explicit FakePhoneHost(std::filesystem::path profile);

  void PostEvent(HWND window, int code, LPARAM data) override;
  void ShowMessageBox(HWND window, const std::wstring& text) override;
  int GetIntParam(const wchar_t* name, int defaultValue) override;
  void SaveIntParam(const wchar_t* name, int value) override;
  std::wstring GetStrParam(const wchar_t* name, const wchar_t* defaultValue) override;
  void SendAppMsg(int appId, int value, DWORD code) override;
  std::wstring SkinText(int id) override { return L"<" + std::to_wstring(id) + L">"; }
  int Language() override { return language; }
  std::wstring ProfilePath(const std::wstring& name) override;
  void Sleep(DWORD milliseconds) override;
  vemo::Clock& GetClock() override { return clock; }

  std::vector<PostedEvent> Events() const;
  std::vector<int> EventCodes() const;
  void ClearEvents();
  // Waits until an event with the code has been posted (count times in all).
  bool WaitForEvent(int code, std::chrono::milliseconds timeout, std::size_t count = 1) const;
  std::vector<std::wstring> MessageBoxes() const;
  std::vector<std::pair<int, DWORD>> AppMessages() const;  // (value, code)
  std::filesystem::path ProfileFile(const std::wstring& name) const;
  bool HasParam(const std::wstring& name) const;
  void SetParam(const std::wstring& name, int value);
  void SetStrParam(const std::wstring& name, const std::wstring& value);

  vemo::FakeClock clock;
  int language = 0;
  // Real time slept is the asked time divided by this (the fake clock moves by the whole time).
  int sleepDivisor = 10;

 private:
  std::filesystem::path profile_;
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::vector<PostedEvent> events_;
  std::vector<std::wstring> boxes_;
  std::vector<std::pair<int, DWORD>> appMessages_;
  std::map<std::wstring, int> ints_;
  std::map<std::wstring, std::wstring> strings_;
};
