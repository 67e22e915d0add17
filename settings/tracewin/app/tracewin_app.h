// CTracewinApp: the trace console's application object. A second start only raises the first; the
// console runs hidden until asked for and ends on CORE_CMD_EXIT.
#pragma once

#include <mfc/winapp.h>

#include <memory>

class CTracewinDlg;

class CTracewinApp : public CWinApp {
 public:
  CTracewinApp();
  ~CTracewinApp() override;
  BOOL InitInstance() override;
  int ExitInstance() override;

 private:
  std::unique_ptr<CTracewinDlg> dialog_;
};
