/*
 * Answers five host interfaces with one adapter whose only state is a reference to the main
 * window, which must outlive it. Most calls run at once on the caller's thread, in the window or
 * in a part reached through it, such as its link or launcher. The Post calls queue a window
 * message instead, so their work happens later on the window's thread. Strings and the language
 * come straight from the skin.
 */
#include "manager_host.h"

#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <sys/clock.h>
#include <util/sip.h>
#include <win/input.h>

#include "manager_dlg.h"

namespace vemo::manager {

// The CWnd qualifier picks the framework's own timer function even if the dialog class declares a
// member of the same name.
void CManagerHost::SetTimer(UINT id, UINT elapseMs) { dlg_.CWnd::SetTimer(id, elapseMs); }
void CManagerHost::KillTimer(UINT id) { dlg_.CWnd::KillTimer(id); }
void CManagerHost::ShowInfoBox(const std::wstring& title, const std::wstring& text) { dlg_.ShowInfoBox(title, text); }
std::wstring CManagerHost::GetString(int id) { return CVemoSkins::GetString(id); }

void CManagerHost::ShowMainWindow() { dlg_.ShowMainWindow(); }
void CManagerHost::CloseFileBrowser() { dlg_.CloseFileBrowser(); }
void CManagerHost::StopTouchCalibration() { dlg_.Calibration().Stop(); }
void CManagerHost::ToggleTouchCalibration() { dlg_.Calibration().Toggle(); }
void CManagerHost::HideKeyboard() { SipHideIM(); }
void CManagerHost::NextKeyboard() { SipShowNextIM(); }
void CManagerHost::ResetFocus() { dlg_.ResetFocus(); }
void CManagerHost::CloseMenuScreen() { dlg_.CloseMenuScreen(); }
void CManagerHost::SetStandby(bool on) { dlg_.SetStandby(on); }
void CManagerHost::SaveAppStatus() { dlg_.SaveAppStatus(); }

// Escape goes to whatever program is in front, as a key typed on the unit would.
void CManagerHost::InjectEscape() {
  // Both halves are sent, down before up, so that the program in front sees a finished key press
  // and no key stays held.
  vemo::win::InjectKey(WM_KEYDOWN, VK_ESCAPE);
  vemo::win::InjectKey(WM_KEYUP, VK_ESCAPE);
}

void CManagerHost::RedrawHome() { dlg_.DrawHome(); }
void CManagerHost::RedrawTemperature() { dlg_.RedrawTemperature(); }
void CManagerHost::InvalidateRect(const RECT& rect) { dlg_.CWnd::InvalidateRect(&rect, FALSE); }
void CManagerHost::RefreshCalendar() { dlg_.RefreshCalendar(); }
void CManagerHost::SetCalendar24Hour(int flag) { dlg_.SetCalendar24Hour(flag); }
void CManagerHost::SetLocalTime(int hour, int minute) { dlg_.SetLocalTimeOfDay(hour, minute); }

// The display driver's escapes have no counterpart on this system.
void CManagerHost::DisplayEscape(int, int) {}

void CManagerHost::EndDialog() { dlg_.EndManager(); }
void CManagerHost::SendMcuSoundValue(DWORD value) { dlg_.Link().SendMcuSoundValue(value); }
void CManagerHost::SendMcuDebugLine() { dlg_.Link().SendMcuDebugLine(); }
void CManagerHost::SetOutsideCall(bool active) { dlg_.Link().SetOutsideCall(active); }

int CManagerHost::SkinLanguage() { return CVemoSkins::GetLanguage(); }
void CManagerHost::ShowBrowser(BrowserPage page) { dlg_.ShowBrowser(page); }
void CManagerHost::OpenMenuScreen() { dlg_.OpenMenuScreen(); }

std::optional<int> CManagerHost::StorageCardDiskNumber() { return dlg_.StorageCardDiskNumber(); }

int CManagerHost::McuVersionDigit() {
  const int digit = dlg_.Link().VersionDigit();
  // The link gives the digit as a character, or 0 for none: '3' becomes 3, and none becomes -1 so
  // that it stays distinct from a real '0'. GetMcuVersionDigit passes the raw character on.
  return digit == 0 ? -1 : digit - '0';
}

int CManagerHost::RunApplication(int id) { return dlg_.Launcher().RunApplication(id); }
void CManagerHost::StartVideoInput() { dlg_.Launcher().SelectMode(5); }
void CManagerHost::PostMcuEvent(DWORD code) { ::PostMessage(dlg_.GetSafeHwnd(), WM_MCU_EVENT, code, 0); }
void CManagerHost::PostSourceRetry(int id) {
  ::PostMessage(dlg_.GetSafeHwnd(), WM_SOURCE_RETRY, static_cast<WPARAM>(id), 0);
}
// Without the leading :: the name would find this member again and the call would recurse without
// end.
void CManagerHost::Sleep(UINT ms) { ::Sleep(ms); }

void CManagerHost::PostSoundEvent(mcu::McuSoundEvent event) {
  ::PostMessage(dlg_.GetSafeHwnd(), WM_MCU_SOUND, static_cast<WPARAM>(event), 0);
}

// The menu screen's buttons: the function runs once the button's handler has returned.
int CManagerHost::RunFunction(int function) {
  dlg_.PostRunFunction(function);
  // Says only that the request was handed over; the function's own result does not reach the
  // caller.
  return 1;
}
bool CManagerHost::IsDisplayOff() { return dlg_.Sources().DisplayMarkedOff(); }
void CManagerHost::WakeDisplay() { dlg_.Sources().WakeDisplay(); }
int CManagerHost::GetMcuVersionDigit() { return dlg_.Link().VersionDigit(); }
int CManagerHost::GetLanguage() { return CVemoSkins::GetLanguage(); }

}  // namespace vemo::manager
