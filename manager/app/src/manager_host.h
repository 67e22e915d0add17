// Manager's main window as the launcher, the routing, the source switching, the MCU link and the
// menu screen see it: each call is forwarded to the window.
#pragma once

#include <manager/home/menu_dlg.h>
#include <manager/launcher/event_router.h>
#include <manager/launcher/launcher_host.h>

#include "manager/mcu_interfaces.h"
#include "manager/source_manager.h"

class CManagerDlg;

namespace vemo::manager {

class CManagerHost final : public IRouterHost,
                           public ILauncherWindow,
                           public mcu::ISourceHost,
                           public mcu::IMcuNotify,
                           public home::IMenuHost {
 public:
  explicit CManagerHost(CManagerDlg& dlg) : dlg_(dlg) {}

  // Shared by the routing, the launcher and the source switching.
  void SetTimer(UINT id, UINT elapseMs) override;
  void KillTimer(UINT id) override;
  void ShowInfoBox(const std::wstring& title, const std::wstring& text) override;
  std::wstring GetString(int id) override;

  // IRouterHost
  void ShowMainWindow() override;
  void CloseFileBrowser() override;
  void StopTouchCalibration() override;
  void ToggleTouchCalibration() override;
  void HideKeyboard() override;
  void NextKeyboard() override;
  void ResetFocus() override;
  void CloseMenuScreen() override;
  void SetStandby(bool on) override;
  void SaveAppStatus() override;
  void InjectEscape() override;
  void RedrawHome() override;
  void RedrawTemperature() override;
  void InvalidateRect(const RECT& rect) override;
  void RefreshCalendar() override;
  void SetCalendar24Hour(int flag) override;
  void SetLocalTime(int hour, int minute) override;
  void DisplayEscape(int escape, int value) override;
  void EndDialog() override;
  void SendMcuSoundValue(DWORD value) override;
  void SendMcuDebugLine() override;
  void SetOutsideCall(bool active) override;

  // ILauncherWindow
  int SkinLanguage() override;
  void ShowBrowser(BrowserPage page) override;
  void OpenMenuScreen() override;
  std::optional<int> StorageCardDiskNumber() override;
  int McuVersionDigit() override;

  // ISourceHost
  int RunApplication(int id) override;
  void StartVideoInput() override;
  void PostMcuEvent(DWORD code) override;  // also IMcuNotify: posts, from any thread
  void PostSourceRetry(int id) override;
  void Sleep(UINT ms) override;

  // IMcuNotify
  void PostSoundEvent(mcu::McuSoundEvent event) override;

  // IMenuHost
  int RunFunction(int function) override;
  bool IsDisplayOff() override;
  void WakeDisplay() override;
  int GetMcuVersionDigit() override;
  int GetLanguage() override;

 private:
  CManagerDlg& dlg_;
};

}  // namespace vemo::manager
