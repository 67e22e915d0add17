// What the program launcher needs from Core, from Manager's main window and from the system. Manager
// plugs its dialog in as the window; the adapters in system_launcher_parts.h give Core and the system;
// tests plug in fakes that record one ordered log.
#pragma once

#include <base/wintypes.h>

#include "manager/mcu_interfaces.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vemo::manager {

// Core's registry as the launcher uses it: the calls of the source switching and the start of
// programs.
class ILauncherCore : public mcu::ICoreFacade {
 public:
  // RunApp of Core: 1 when the process was created (or a running program was raised).
  virtual int RunApp(int id, std::wstring_view path, int watch, std::optional<std::wstring_view> commandLine) = 0;
  // The program has registered its main window (GetAppMainWnd is not null).
  virtual bool HasMainWindow(int id) = 0;
  virtual DWORD GetAppProcessID(int id) = 0;
  // The process of the id's last start has ended (true as well when this process holds none).
  virtual bool HasProcessEnded(int id) = 0;
  // Ends the process of the id's last start at once (nothing when this process holds none).
  virtual void TerminateApp(int id) = 0;
};

// The pages File's browser can open on.
enum class BrowserPage { Video, Audio };

// Manager's main window as the launcher sees it. Everything here runs on the window thread.
class ILauncherWindow {
 public:
  virtual ~ILauncherWindow() = default;
  virtual void SetTimer(UINT id, UINT elapseMs) = 0;
  virtual void KillTimer(UINT id) = 0;
  // File's information box; returns when the user has closed it.
  virtual void ShowInfoBox(const std::wstring& title, const std::wstring& text) = 0;
  // A numbered text of the skin library (never fails; an unknown id gives an empty text).
  virtual std::wstring GetString(int id) = 0;
  // The skin library's language (1 is Simplified Chinese).
  virtual int SkinLanguage() = 0;
  // File's browser (CFileSystem::ShowBrowserDlg) on the given page.
  virtual void ShowBrowser(BrowserPage page) = 0;
  // Ends and deletes an open menu screen, then creates a new one owned by the main window.
  virtual void OpenMenuScreen() = 0;
  // The disk number ("DSK<n>:") the disk watcher gave the storage card, if one is mounted.
  virtual std::optional<int> StorageCardDiskNumber() = 0;
  // The digit of the MCU's version line; -1 until the MCU has sent one.
  virtual int McuVersionDigit() = 0;
};

// The system around Manager: other programs' windows, the clock, the wave driver and the log.
class ILauncherSystem {
 public:
  virtual ~ILauncherSystem() = default;
  // A top-level window by class and title (either may be null), or null.
  virtual HWND FindWindow(const wchar_t* className, const wchar_t* title) = 0;
  virtual void PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual std::uint32_t TickMs() = 0;
  virtual void Sleep(UINT ms) = 0;
  // The wave driver "WAV1:": one device control call; false when the device cannot be opened.
  virtual bool WaveDeviceControl(DWORD code, std::span<const std::uint8_t> input) = 0;
  // One line of the program log (VEMO_LOG).
  virtual void Log(std::string_view line) = 0;
};

// What the launcher offers to the routing and the menu screen.
class ILauncherActions {
 public:
  virtual ~ILauncherActions() = default;
  virtual int RunFunction(int function) = 0;
  virtual int RunApplication(int id, std::optional<std::wstring> commandLine, int waitMs) = 0;
  virtual void CloseNavigation() = 0;
  virtual void BeginNaviVoice() = 0;
};

}  // namespace vemo::manager
