// DCs bound to a window for their lifetime: CPaintDC brackets painting (BeginPaint/EndPaint),
// CClientDC draws outside painting (GetDC/ReleaseDC). Both show what was drawn when they go.
#pragma once

#include <mfc/dc.h>
#include <mfc/wnd.h>

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC hdc = ::BeginPaint(hwnd_, &m_ps)) Attach(hdc);
  }
  ~CPaintDC() override {
    if (m_hDC) ::EndPaint(hwnd_, &m_ps);
    Detach();
  }

  PAINTSTRUCT m_ps{};

 private:
  HWND hwnd_;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC hdc = ::GetDC(hwnd_)) Attach(hdc);
  }
  ~CClientDC() override {
    if (m_hDC) ::ReleaseDC(hwnd_, m_hDC);
    Detach();
  }

 private:
  HWND hwnd_;
};
