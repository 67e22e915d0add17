#include "manager_app.h"

#include <base/vpath.h>
#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <sys/clock.h>

#include "manager/app/signal_watcher.h"
#include "manager_dlg.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr WORD kEarliestYear = 1970;
constexpr WORD kResetYear = 2009;

}  // namespace

std::wstring CManagerApp::FindHomePath() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    if (const auto home = vemo::HostToVirtualPath(program.parent_path())) {
      if (*home != L"\\") return *home;
    }
  }
  return CVemoCore::GetHomePath();
}

void CManagerApp::PrepareSystem(const std::wstring& homePath) {
  CVemoCore::SetHomePath(homePath.c_str());
  const std::wstring config = homePath + L"\\Config.ini";
  CVemoCore::LoadParams(config.c_str());  // a missing file leaves the defaults
  CVemoSkins::Init();

  // A clock that lost its date starts at the first day of 2009 with the time of day it has.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (now.wYear <= kEarliestYear) {
    now.wYear = kResetYear;
    now.wMonth = 1;
    now.wDay = 1;
    now.wDayOfWeek = 4;
    SetLocalTime(&now);
  }
  AddFonts(homePath);
}

// The unit's own fonts, when the installation brings them, join the system's for this process.
void CManagerApp::AddFonts(const std::wstring& homePath) {
  for (const wchar_t* name : {L"\\Fonts\\arial_1_08.ttf", L"\\Fonts\\tahoma_1_08.ttf"}) {
    const auto file = vemo::ResolveVirtualPath(homePath + name);
    std::error_code error;
    if (file && std::filesystem::is_regular_file(*file, error)) {
      FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file->c_str()));
    }
  }
}

BOOL CManagerApp::InitInstance() {
  if (CVemoCore::IsAppRunning(APP_ID_MANAGER)) {
    CVemoCore::SendAppMsg(APP_ID_MANAGER, 0, CORE_CMD_SHOW);
    return FALSE;
  }
  CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
  const std::wstring homePath = FindHomePath();
  PrepareSystem(homePath);

  {
    CManagerDlg dialog(homePath);
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> pendingExit{false};
    // The watcher only posts; the exit itself runs on the window thread as code 2 does.
    vemo::manager::CSignalWatcher signals([&] {
      if (HWND target = window.load()) {
        ::PostMessage(target, WM_CORE_COMMAND, CORE_CMD_EXIT, 0);
      } else {
        pendingExit = true;
      }
    });
    m_pMainWnd = &dialog;
    dialog.SetCreatedCallback([&](HWND hwnd) {
      window = hwnd;
      if (pendingExit) ::PostMessage(hwnd, WM_CORE_COMMAND, CORE_CMD_EXIT, 0);
    });
    dialog.DoModal();
    window = nullptr;
    m_pMainWnd = nullptr;
  }
  CVemoCore::SetAppMainWnd(APP_ID_MANAGER, nullptr);
  CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_NONE);
  return FALSE;
}
