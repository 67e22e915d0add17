// CSoneldaApp: one audio player at a time. A second start brings the running one to the front.
#pragma once

#include <mfc/winapp.h>

class CSoneldaApp : public CWinApp {
 public:
  CSoneldaApp() : CWinApp(L"Sonelda") {}
  BOOL InitInstance() override;
};
