// CManagerApp: the shell's application object. It refuses a second Manager (the first is brought to
// the front), prepares the system (home path, parameters, skin, clock, fonts) and runs the home
// window until the exit; SIGINT and SIGTERM take the same exit as code 2.
#pragma once

#include <mfc/winapp.h>

#include <atomic>
#include <string>

class CManagerApp : public CWinApp {
 public:
  CManagerApp() : CWinApp(L"Manager") {}

  BOOL InitInstance() override;

  // The folder of Manager's own program file as a device path, or Core's default when the program
  // does not lie under the root.
  static std::wstring FindHomePath();

 private:
  void PrepareSystem(const std::wstring& homePath);
  void AddFonts(const std::wstring& homePath);
};
