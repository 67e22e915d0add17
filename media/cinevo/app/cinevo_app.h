// CCinevoApp: one video player at a time. A second start brings the running one to the front.
#pragma once

#include <mfc/winapp.h>

class CCinevoApp : public CWinApp {
 public:
  CCinevoApp() : CWinApp(L"Cinevo") {}
  BOOL InitInstance() override;
};
