#include "demo_dialog.h"

#include <mfc/paintdc.h>

#include "background.h"
#include "layout.h"

namespace vemo::controldemo {

CDemoDialog::CDemoDialog() : CDialog(100) { m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight); }

const CMessageMap& CDemoDialog::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(), {
      On::Paint<&CDemoDialog::OnPaint>(),
      On::EraseBkgnd<&CDemoDialog::OnEraseBkgnd>(),
      On::CtlColor<&CDemoDialog::OnCtlColor>(),
      On::Message<&CDemoDialog::OnShown>(kShownMessage),
  }};
  return map;
}

BOOL CDemoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kTitle);
  CClientDC screen(this);
  background_.Create(&screen, kScreenWidth, kScreenHeight);
  DrawBackground(*background_.GetDC());
  panel_brush_.CreateSolidBrush(kPanel);
  if (!standard_.Create(*this)) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  // Arrives once the modal loop runs, that is once the dialog shows.
  PostMessage(kShownMessage);
  return TRUE;
}

// Controls that drew while the dialog was still hidden (a check set in OnInitDialog draws at
// once) drew onto no screen; the window core does not repaint them when the dialog shows, so
// every control is asked to draw again.
LRESULT CDemoDialog::OnShown(WPARAM, LPARAM) {
  ::EnumChildWindows(
      m_hWnd, [](HWND child, LPARAM) -> BOOL { return ::InvalidateRect(child, nullptr, TRUE); }, 0);
  return 0;
}

void CDemoDialog::OnPaint() {
  CPaintDC dc(this);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), background_.GetDC(), dirty.left, dirty.top, SRCCOPY);
}

BOOL CDemoDialog::OnEraseBkgnd(CDC*) { return TRUE; }

// Every standard control of the screen sits on the light panel.
HBRUSH CDemoDialog::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetTextColor(kPanelText);
  dc->SetBkColor(kPanel);
  return panel_brush_;
}

}  // namespace vemo::controldemo
