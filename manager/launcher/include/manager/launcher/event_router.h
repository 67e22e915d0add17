// Routing of Manager's two streams of command codes: WM_MCU_EVENT (the MCU's reports, the hot keys,
// the state restore and the MODE cycle) and WM_CORE_COMMAND (requests of the other programs and
// Core's notices). The actions go to the source switching, the launcher and the main window.
// Runs on Manager's window thread.
#pragma once

#include <base/wintypes.h>

#include "manager/launcher/launcher_host.h"
#include "manager/mcu_interfaces.h"
#include "manager/source_manager.h"

#include <string>

namespace vemo::manager {

// Manager's main window and MCU link as the routing sees them.
class IRouterHost {
 public:
  virtual ~IRouterHost() = default;
  // Window.
  virtual void ShowMainWindow() = 0;  // shown and brought to the front
  virtual void CloseFileBrowser() = 0;
  virtual void StopTouchCalibration() = 0;
  virtual void ToggleTouchCalibration() = 0;
  virtual void HideKeyboard() = 0;
  virtual void NextKeyboard() = 0;
  virtual void ResetFocus() = 0;
  virtual void CloseMenuScreen() = 0;
  virtual void SetStandby(bool on) = 0;
  virtual void SaveAppStatus() = 0;
  // A silent Escape key-down for the foreground program.
  virtual void InjectEscape() = 0;
  virtual void RedrawHome() = 0;
  virtual void RedrawTemperature() = 0;
  virtual void InvalidateRect(const RECT& rect) = 0;
  // Recomputes and redraws the calendar panel.
  virtual void RefreshCalendar() = 0;
  virtual void SetCalendar24Hour(int flag) = 0;
  // Sets the local time of day; the date and seconds stay.
  virtual void SetLocalTime(int hour, int minute) = 0;
  virtual void SetTimer(UINT id, UINT elapseMs) = 0;
  virtual void KillTimer(UINT id) = 0;
  // File's information box; returns when it is closed.
  virtual void ShowInfoBox(const std::wstring& title, const std::wstring& text) = 0;
  virtual std::wstring GetString(int id) = 0;
  virtual void DisplayEscape(int escape, int value) = 0;
  virtual void EndDialog() = 0;
  // MCU link.
  virtual void SendMcuSoundValue(DWORD value) = 0;
  virtual void SendMcuDebugLine() = 0;
  virtual void SetOutsideCall(bool active) = 0;
};

class CEventRouter {
 public:
  static constexpr UINT kFmTimer = 106;
  static constexpr UINT kAmTimer = 107;
  static constexpr UINT kBandDelayMs = 1500;
  static constexpr UINT kCalendarTimer = 105;
  static constexpr UINT kCalendarDelayMs = 3000;
  static constexpr UINT kBlinkTimer = 113;
  static constexpr UINT kBlinkMs = 800;
  static constexpr RECT kBlinkRect{670, 15, 780, 60};
  static constexpr RECT kStatusRect{500, 15, 625, 60};
  static constexpr int kDriveTitle = 69;
  static constexpr int kDriveText = 70;
  static constexpr int kDisplayEscape = 100050;
  static constexpr LRESULT kDefaultFmKhz = 87500;

  struct Parts {
    mcu::ICoreFacade& core;
    IRouterHost& host;
    mcu::CSourceManager& sources;
    mcu::IMcuCommandSink& mcu;
    mcu::IParamStore& params;
    ILauncherActions& launcher;
  };

  explicit CEventRouter(Parts parts);

  void OnMcuEvent(DWORD code);
  // The message result: 0 except for code 59.
  LRESULT OnCoreCommand(DWORD code, LPARAM lParam);
  // Timers 105, 106, 107 and 113; false for any other.
  bool OnTimer(UINT id);

  bool RadioInFront() const { return radioInFront_; }
  bool ClimateOn() const { return climate_; }
  DWORD OutsideTemperature() const { return outsideTemp_; }
  bool OutsideCall() const { return outsideCall_; }
  bool InfoBoxOpen() const { return infoBoxOpen_; }

 private:
  void GoHome();
  void ToApp(int id, DWORD code);
  void SendMcu(DWORD code);
  void BandKey(DWORD code);
  void MediaKey(DWORD code);
  void ShowDriveBox();
  LRESULT RadioRemote(LPARAM lParam);
  void FromOtherProgram(DWORD code, LPARAM sender);

  Parts parts_;
  bool radioInFront_ = false;
  bool climate_ = false;
  DWORD outsideTemp_ = 0;
  bool outsideCall_ = false;
  bool infoBoxOpen_ = false;
};

}  // namespace vemo::manager
