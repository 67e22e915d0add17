/*
 * Runs the phone as one modal dialog that lasts as long as the process. InitInstance hands over to
 * a running instance if there is one; otherwise it marks the app running, readies the skins, runs
 * the dialog, then clears the main window and the status.
 */
#include "telephone_app.h"

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <win/messages.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <telephone/system_phone_host.h>

#include "system_phone_sounds.h"
#include "telephone_dlg.h"

namespace {

// Screen transitions go to the log when VEMO_LOG=1, so tests and testers can follow the screens.
void LogTransition(const std::wstring& line) {
  std::string narrow;
  for (const wchar_t c : line) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  std::fprintf(stderr, "Telephone: %s\n", narrow.c_str());
  std::fflush(stderr);
}

bool LogWanted() {
  const char* flag = std::getenv("VEMO_LOG");
  return flag && std::string(flag) == "1";
}

}  // namespace

BOOL CTelephoneApp::InitInstance() {
  if (CVemoCore::IsAppRunning(APP_ID_TELEPHONE)) {
    CVemoCore::SendAppMsg(APP_ID_TELEPHONE, 0, CORE_CMD_SHOW);
    return FALSE;
  }
  CVemoCore::SetAppStatus(APP_ID_TELEPHONE, APP_STATUS_RUNNING);
  CVemoSkins::Init();
  {
    // The message-box source captures host by reference, so host is declared before the dialog and
    // destroyed after it.
    CSystemPhoneHost host;
    CSystemPhoneSounds sounds;
    CTelephoneDlg dialog(host, sounds, CVemoCore::GetHomePath(), vemo::GetSystemClock(),
                         LogWanted() ? LogTransition : std::function<void(const std::wstring&)>{});
    dialog.SetMessageBoxSource([&host](LPARAM id) { return host.TakeMessageText(id); });
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
  }
  CVemoCore::SetAppMainWnd(APP_ID_TELEPHONE, nullptr);
  CVemoCore::SetAppStatus(APP_ID_TELEPHONE, APP_STATUS_NONE);
  // The modal loop has already run by now, and FALSE keeps CWinApp from starting its own.
  return FALSE;
}
