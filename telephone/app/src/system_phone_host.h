// What the phone engine and view use of the running system: window posts, Core's parameter store and
// command messages, skin texts, the profile folder, the clock; and the sound module for the view.
#pragma once

#include <telephone/phone_host.h>

#include <deque>
#include <mutex>
#include <string>

#include "phone_view.h"

class CSystemPhoneHost final : public IPhoneHost {
 public:
  void PostEvent(HWND window, int code, LPARAM data) override;
  void ShowMessageBox(HWND window, const std::wstring& text) override;
  // The next text a WM_PHONE_MESSAGE_BOX stands for (window thread).
  std::wstring TakeMessageBoxText();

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
  std::deque<std::wstring> boxes_;
};

class CSystemPhoneSounds final : public IPhoneSounds {
 public:
  int PlayAudio(const std::wstring& path, int repeat) override;
  int PlayTone(const std::wstring& path) override;
  void Stop(int handle) override;
};
