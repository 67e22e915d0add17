// A host for fuzzing: posts and messages go nowhere, files go to one scratch folder, no sleeping.
#pragma once

#include <telephone/phone_host.h>

#include <base/strings.h>

#include <unistd.h>
#include <filesystem>

// Implements the engine's host interface with results that depend on nothing outside the process
// except one temporary folder. Parameter reads return the caller's default, events and messages
// are dropped, and file names are mapped into the folder that the constructor creates and the
// destructor deletes.
class FuzzHost final : public IPhoneHost {
 public:
  FuzzHost() {
    // The process id in the name keeps fuzzers running side by side out of each other's files.
    folder_ = std::filesystem::temp_directory_path() / ("vemo-phone-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  ~FuzzHost() override {
    // With an error code remove_all reports a failed delete here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void PostEvent(HWND, int, LPARAM) override {}
  void ShowMessageBox(HWND, const std::wstring&) override {}
  int GetIntParam(const wchar_t*, int defaultValue) override { return defaultValue; }
  void SaveIntParam(const wchar_t*, int) override {}
  std::wstring GetStrParam(const wchar_t*, const wchar_t* defaultValue) override { return defaultValue; }
  void SendAppMsg(int, int, DWORD) override {}
  std::wstring SkinText(int) override { return L"text"; }
  int Language() override { return 1; }
  std::wstring ProfilePath(const std::wstring& name) override {
    return vemo::Utf8ToWide((folder_ / vemo::WideToUtf8(name)).string());
  }
  void Sleep(DWORD) override {}
  vemo::Clock& GetClock() override { return clock_; }

 private:
  std::filesystem::path folder_;
  vemo::FakeClock clock_;
};
