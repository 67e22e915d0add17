// CConfivaApp: the settings program's application object. A second start raises the first.
#pragma once

#include <mfc/winapp.h>

class CConfivaApp : public CWinApp {
 public:
  CConfivaApp() : CWinApp(L"Confiva") {}
  BOOL InitInstance() override;
};
