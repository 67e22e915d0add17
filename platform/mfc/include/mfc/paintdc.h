// DCs bound to a window for their lifetime: CPaintDC brackets painting (BeginPaint/EndPaint),
// CClientDC draws outside painting (GetDC/ReleaseDC). Both show what was drawn when they go.
#pragma once

#include <mfc/dc.h>
#include <mfc/wnd.h>

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC hdc = ::BeginPaint(m_hWnd, &m_ps)) Attach(hdc);
  }
  ~CPaintDC() override {
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
    Detach();
  }

  PAINTSTRUCT m_ps{};

 private:
  HWND m_hWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (HDC hdc = ::GetDC(m_hWnd)) Attach(hdc);
  }
  ~CClientDC() override {
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    Detach();
  }

 private:
  HWND m_hWnd;
};
