// The launcher's parts on the real system: Core's registry (CVemoCore) and the platform's windows,
// clock, wave driver and log. Manager uses them; so do the tests that start real programs.
#pragma once

#include "manager/launcher/launcher_host.h"

#include <filesystem>

namespace vemo::manager {

// Core's registry through CVemoCore.
class CVemoCoreLauncher : public ILauncherCore {
 public:
  int SendAppMsg(int id, LPARAM lParam, DWORD code) override;
  bool IsAppRunning(int id) override;
  DWORD GetAppStatus(int id) override;
  void SetAppStatus(int id, DWORD status) override;
  void EndApp(int id) override;
  bool PostToAppWindow(int id, UINT message, WPARAM wParam, LPARAM lParam) override;
  int RunApp(int id, std::wstring_view path, int watch, std::optional<std::wstring_view> commandLine) override;
  bool HasMainWindow(int id) override;
  DWORD GetAppProcessID(int id) override;
  bool HasProcessEnded(int id) override;
  void TerminateApp(int id) override;
};

// The platform's windows and clock. "WAV1:" has no driver on this system: each control call is
// recorded as one line "<code in hex> <input bytes in hex>" appended to the file "WAV1.dev" in the
// session's runtime folder (WaveDevicePath), where the tests read it.
class CSystemLauncher : public ILauncherSystem {
 public:
  HWND FindWindow(const wchar_t* className, const wchar_t* title) override;
  void PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  std::uint32_t TickMs() override;
  void Sleep(UINT ms) override;
  bool WaveDeviceControl(DWORD code, std::span<const std::uint8_t> input) override;
  // A line on stderr when VEMO_LOG is 1.
  void Log(std::string_view line) override;

  static std::filesystem::path WaveDevicePath();
};

}  // namespace vemo::manager
