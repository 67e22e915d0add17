// CPictureViewerApp: one viewer at a time. A second start brings the running one to the front.
#pragma once

#include <mfc/winapp.h>

class CPictureViewerApp : public CWinApp {
 public:
  CPictureViewerApp() : CWinApp(L"Jotterel") {}
  BOOL InitInstance() override;
};
