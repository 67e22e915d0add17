/*
 * Holds the application object and drives the program from start to exit. AfxWinMain needs a
 * CWinApp constructed beforehand; it installs the display backend, joins the arguments, then calls
 * InitInstance and Run. When InitInstance fails, the loop is skipped but ExitInstance still
 * supplies the result.
 */
#include "mfc/winapp.h"

#include <atomic>
#include <string>

#include <base/strings.h>
#include <win_x11/display.h>

namespace {
// The application object is one per process by the class library's definition.
std::atomic<CWinApp*> g_app{nullptr};
}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName ? appName : L"") { g_app.store(this); }

CWinApp::~CWinApp() {
  CWinApp* self = this;
  // Clears the pointer just when it still names this object, so a later application object stays
  // registered.
  g_app.compare_exchange_strong(self, nullptr);
}

CWinApp* AfxGetApp() { return g_app.load(); }

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWnd::WalkPreTranslateTree(msg); }

int CWinApp::Run() {
  MSG msg;
  for (;;) {
    const BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
    if (got == 0) {
      m_nExitCode = static_cast<int>(msg.wParam);
      break;
    }
    // A negative result is an error, not WM_QUIT: the loop ends and m_nExitCode keeps its value.
    if (got < 0) break;
    if (PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return ExitInstance();
}

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  vemo::win::InstallDisplayBackend();
  std::wstring line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += L' ';
    line += vemo::Utf8ToWide(argv[i]);
  }
  app->m_lpCmdLine = line.c_str();
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
