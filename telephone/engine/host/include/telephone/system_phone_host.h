// The phone engine's host in the Telephone program: Core's parameters and paths, the skin's texts and
// language, posted window messages and the system clock.
#pragma once

#include <telephone/phone_host.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CSystemPhoneHost final : public IPhoneHost {
 public:
  void PostEvent(HWND window, int code, LPARAM data) override;
  // Posts WM_PHONE_MESSAGE_BOX to the window with lParam an id: the window takes the text with
  // TakeMessageText and shows it.
  void ShowMessageBox(HWND window, const std::wstring& text) override;
  std::wstring TakeMessageText(LPARAM id);

  int GetIntParam(const wchar_t* name, int defaultValue) override;
  void SaveIntParam(const wchar_t* name, int value) override;
  std::wstring GetStrParam(const wchar_t* name, const wchar_t* defaultValue) override;
  void SendAppMsg(int appId, int value, DWORD code) override;
  std::wstring SkinText(int id) override;
  int Language() override;
  std::wstring ProfilePath(const std::wstring& name) override;
  void Sleep(DWORD milliseconds) override;
  vemo::Clock& GetClock() override;

 private:
  std::mutex mutex_;
  std::vector<std::pair<LPARAM, std::wstring>> texts_;
  LPARAM nextId_ = 1;
};
