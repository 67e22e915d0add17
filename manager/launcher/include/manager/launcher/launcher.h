// Manager's program launcher: turns the functions of the home and menu buttons and of the MCU keys
// into actions (a source, a program, the menu screen, a browser), starts programs from the program
// table, starts and closes navigation and mixes its voice prompts into the current source.
// Runs on Manager's window thread; blocks it only while a started program registers (at most the
// wait asked for, and never after the process has ended).
#pragma once

#include <base/wintypes.h>

#include "manager/launcher/launcher_host.h"
#include "manager/launcher/program_table.h"
#include "manager/mcu_interfaces.h"
#include "manager/source_manager.h"

#include <optional>
#include <string>

namespace vemo::manager {

class CLauncher : public ILauncherActions {
 public:
  static constexpr UINT kNaviVoiceTimer = 201;
  static constexpr UINT kNaviVoiceEndMs = 2000;
  static constexpr int kRegisterCheckMs = 200;
  static constexpr int kDefaultWaitMs = 2000;
  // How long the end waits for a program started moments before (the phone at boot) to register.
  static constexpr int kEndRegisterWaitMs = 2000;
  static constexpr int kEndCheckMs = 20;
  static constexpr int kCloseNaviChecks = 50;
  static constexpr UINT kCloseNaviCheckMs = 100;
  static constexpr DWORD kWaveNaviProcessCode = 0x1D000C;
  // Skins string ids of the two failure boxes.
  static constexpr int kNaviFailTitle = 67;
  static constexpr int kNaviFailText = 68;
  static constexpr int kWatchedFailTitle = 83;
  static constexpr int kWatchedFailText = 84;
  // What a failure box names instead of an empty path: a settings file that is missing, or one
  // that names no program.
  static constexpr int kFileMissingText = 530;
  static constexpr int kNoProgramText = 531;

  struct Parts {
    ILauncherCore& core;
    ILauncherWindow& window;
    ILauncherSystem& system;
    mcu::CSourceManager& sources;
    mcu::IMcuCommandSink& mcu;
  };

  CLauncher(Parts parts, CProgramTable programs, std::wstring homePath);

  // 0 while a video switch waits for the MCU; otherwise what the function's action gives. A program
  // of the table that cannot be started here shows the failure box.
  int RunFunction(int function) override;
  void SelectMode(int mode);
  // 1 when the program was started (or raised), 0 when it was refused or could not start.
  int RunApplication(int id, std::optional<std::wstring> commandLine = std::nullopt,
                     int waitMs = kDefaultWaitMs) override;

  void CloseNavigation() override;
  void PatchNaviDiskNumber(const std::wstring& programPath);
  void SetNaviVoiceProcess();

  // The navigation voice: NAVI_SOUND_START_EVENT, WM_NAVI_AUDIO_START, code 10 with lParam 1.
  void BeginNaviVoice() override;
  void EndNaviVoice();
  // A named sound event, posted to the window thread by the link.
  void OnSoundEvent(mcu::McuSoundEvent event);
  // Timer 201; false for any other timer.
  bool OnTimer(UINT id);

  // EndApp for ids inside the program table only.
  void EndApp(int id);
  // EndApp of 1..35 in ascending order, when Manager's window goes. A program of its own that is still
  // starting gets the code once it registers; one that does not within kEndRegisterWaitMs is ended.
  void EndAllApps();

  bool Busy() const { return busy_; }
  const CProgramTable& Programs() const { return programs_; }

 private:
  int RunNavigation();
  int RunWatched(int id, std::optional<std::wstring> commandLine);
  int RunOwnProgram(int id, std::optional<std::wstring> commandLine, int waitMs);
  bool StartNavigationAt(const std::wstring& path);
  void WaitWhileNavigationRuns();
  void SendMcu(DWORD code);
  // The box of a start that failed: `path` is the program's, or empty when `settingsFile` (which
  // should have named it) is missing or names none.
  void ShowFailure(int titleId, int textId, const std::wstring& path, const std::wstring& settingsFile);
  // A fixed program of the unit (functions 38, 39, 44), watched by Core.
  int RunFixedProgram(int id);
  std::wstring ProgramsFile() const;

  Parts parts_;
  CProgramTable programs_;
  std::wstring homePath_;
  bool busy_ = false;
  bool userStart_ = false;  // inside RunFunction: the start is a tap or a key of the user's
  int pausedPlayer_ = 0;    // the player the navigation voice paused, 0 when none
};

}  // namespace vemo::manager
