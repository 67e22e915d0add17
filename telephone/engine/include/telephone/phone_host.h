// What the phone engine needs from the system around it: the window it reports to, the parameter
// store, the command messages to Manager, skin texts, the profile folder, sleeping and the clock. The
// program plugs in CSystemPhoneHost (system_phone_host.h); tests plug in a fake that records.
#pragma once

#include <base/wintypes.h>
#include <sys/clock.h>

#include <string>

class IPhoneHost {
 public:
  virtual ~IPhoneHost() = default;

  // Posts WM_PHONE_EVENT (wParam code, lParam data) to the window. Called from the window thread and
  // from the link's reader thread.
  virtual void PostEvent(HWND window, int code, LPARAM data) = 0;
  // Shows a message box on the window's thread (never from the caller's thread, which may be the reader).
  virtual void ShowMessageBox(HWND window, const std::wstring& text) = 0;

  // The shared parameter store.
  virtual int GetIntParam(const wchar_t* name, int defaultValue) = 0;
  // Stores the value and saves the parameter file.
  virtual void SaveIntParam(const wchar_t* name, int value) = 0;
  virtual std::wstring GetStrParam(const wchar_t* name, const wchar_t* defaultValue) = 0;

  // A command message to another program (Core's SendAppMsg: value in lParam, code in wParam).
  virtual void SendAppMsg(int appId, int value, DWORD code) = 0;
  // Numbered skin text of the current language.
  virtual std::wstring SkinText(int id) = 0;
  // The skin language (VEMO_LANG number).
  virtual int Language() = 0;
  // The virtual path of a file in the profile folder ("\NAND FLASH\Profile\paired.dat").
  virtual std::wstring ProfilePath(const std::wstring& name) = 0;

  virtual void Sleep(DWORD milliseconds) = 0;
  virtual vemo::Clock& GetClock() = 0;
};
