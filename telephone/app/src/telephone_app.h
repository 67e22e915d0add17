// CTelephoneApp: the phone program, one instance: a second start shows the running one and ends.
#pragma once

#include <mfc/winapp.h>

class CTelephoneApp : public CWinApp {
 public:
  BOOL InitInstance() override;
};
