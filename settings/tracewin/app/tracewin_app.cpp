#include "tracewin_app.h"

#include <core/core_cmd.h>
#include <core/vemocore.h>

#include "tracewin_dlg.h"

#include <sys/resource.h>
#include <unistd.h>

CTracewinApp::CTracewinApp() : CWinApp(L"Tracewin") {}

CTracewinApp::~CTracewinApp() = default;

BOOL CTracewinApp::InitInstance() {
  if (CVemoCore::GetAppStatus(APP_ID_TRACE_VIEWER) & APP_STATUS_RUNNING) {
    CVemoCore::SendAppMsg(APP_ID_TRACE_VIEWER, 0, CORE_CMD_SHOW);
    return FALSE;
  }
  CVemoCore::SetAppStatus(APP_ID_TRACE_VIEWER, APP_STATUS_RUNNING);
  // The console should keep up with a chatty program; without the privilege to raise the thread it
  // simply runs at normal priority.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10);
  dialog_ = std::make_unique<CTracewinDlg>();
  if (!dialog_->CreatePopup(102, nullptr)) {
    CVemoCore::SetAppStatus(APP_ID_TRACE_VIEWER, APP_STATUS_NONE);
    return FALSE;
  }
  m_pMainWnd = dialog_.get();
  return TRUE;
}

int CTracewinApp::ExitInstance() {
  // A second start that only raised the first leaves the first one's entry alone.
  if (dialog_) {
    dialog_->DestroyWindow();
    dialog_.reset();
    m_pMainWnd = nullptr;
    CVemoCore::SetAppMainWnd(APP_ID_TRACE_VIEWER, nullptr);
    CVemoCore::SetAppStatus(APP_ID_TRACE_VIEWER, APP_STATUS_NONE);
  }
  return CWinApp::ExitInstance();
}
