// CWinApp: the application object. A program makes one and hands control to AfxWinMain from main;
// the program's start routine is InitInstance, where a dialog-based program runs its main dialog
// modally and returns FALSE when it has ended.
#pragma once

#include <mfc/cstring.h>
#include <mfc/wnd.h>

class CWinApp {
 public:
  // The object becomes the process's application (AfxGetApp) for its lifetime.
  explicit CWinApp(LPCWSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The start routine; FALSE ends the program without a message loop.
  virtual BOOL InitInstance() { return TRUE; }
  // The program's exit code: the WM_QUIT code Run met (0 when none).
  virtual int ExitInstance() { return m_nExitCode; }
  // The main message loop, until WM_QUIT; then ExitInstance.
  virtual int Run();
  // Sees every message the main loop retrieves before dispatch; TRUE swallows it.
  virtual BOOL PreTranslateMessage(MSG* msg);

  CWnd* m_pMainWnd = nullptr;
  CString m_pszAppName;
  // The command line without the program's name, arguments separated by spaces.
  CString m_lpCmdLine;

 private:
  friend int AfxWinMain(int argc, char** argv);
  int m_nExitCode = 0;
};

// The process's application object, or null.
CWinApp* AfxGetApp();

// The program's entry: installs the display backend, keeps the command line, runs InitInstance and
// then either Run (InitInstance returned TRUE) or ExitInstance, and returns the exit code.
int AfxWinMain(int argc, char** argv);
