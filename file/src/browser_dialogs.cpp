// CFileSystem's two entry points to the browser. The browse-mode browser is kept in a slot while it
// is open, so that a second call only brings it to the front and BROWSER_CLOSE can close it.
#include <file/file_system.h>
#include <win/window.h>

#include "file_browser_dlg.h"

namespace {

HWND g_browserSlot = nullptr;

}  // namespace

int CFileSystem::ShowBrowserDlg(DWORD flags) {
  if (flags == BROWSER_CLOSE) {
    if (g_browserSlot) ::PostMessage(g_browserSlot, WM_CLOSE, 0, 0);
    return 0;
  }
  if (g_browserSlot && ::IsWindow(g_browserSlot)) {
    ::SetForegroundWindow(g_browserSlot);
    return 1;
  }
  CFileBrowserDlg browser((flags & ~BROWSER_MODE_OPEN) | BROWSER_MODE_BROWSE, nullptr, &g_browserSlot);
  browser.DoModal();
  g_browserSlot = nullptr;
  return 1;
}

int CFileSystem::ShowOpenDlg(DWORD flags, int (*callback)(const wchar_t* path)) {
  CFileBrowserDlg dialog(flags | BROWSER_MODE_OPEN, callback, nullptr);
  dialog.DoModal();
  return 1;
}
