#include "demo_dialog.h"

#include <mfc/paintdc.h>

#include "background.h"
#include "framed_dialog.h"
#include "layout.h"
#include "popup_menu.h"
#include "slider.h"

namespace vemo::controldemo {

CDemoDialog::CDemoDialog() : CDialog(100) { m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight); }

const CMessageMap& CDemoDialog::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CDemoDialog::OnPaint>(),
                                   On::EraseBkgnd<&CDemoDialog::OnEraseBkgnd>(),
                                   On::CtlColor<&CDemoDialog::OnCtlColor>(),
                                   On::LButtonDown<&CDemoDialog::OnLButtonDown>(),
                                   On::Message<&CDemoDialog::OnHScroll>(WM_HSCROLL),
                                   On::Command<&CDemoDialog::OnMenuButton>(kIdMenuButton),
                                   On::Command<&CDemoDialog::OnDialogButton>(kIdDialogButton),
                               }};
  return map;
}

BOOL CDemoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kTitle);
  CClientDC screen(this);
  background_.Create(&screen, kScreenWidth, kScreenHeight);
  screen_.Create(&screen, kScreenWidth, kScreenHeight);
  DrawBackground(*background_.GetDC());
  panel_brush_.CreateSolidBrush(kPanel);
  background_brush_.CreateSolidBrush(kBackground);
  field_brush_.CreateSolidBrush(kFieldBack);
  if (!standard_.Create(*this) || !bars_.Create(*this) || !label_and_tabs_.Create(*this, background_.GetDC()) ||
      !CreateSlider(slider_, *this, background_.GetDC()) || !skinned_buttons_.Create(*this, background_.GetDC()) ||
      !edits_.Create(*this) || !lists_.Create(*this)) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  BuildPopupMenu(menu_, *this);
  return TRUE;
}

void CDemoDialog::OnPaint() {
  CPaintDC dc(this);
  CDC& screen = *screen_.GetDC();
  screen.BitBlt(0, 0, kScreenWidth, kScreenHeight, background_.GetDC(), 0, 0, SRCCOPY);
  label_and_tabs_.Draw(screen);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), &screen, dirty.left, dirty.top, SRCCOPY);
}

BOOL CDemoDialog::OnEraseBkgnd(CDC*) { return TRUE; }

// Edits and lists are white fields, the buttons and statics sit on the light panel, and the tab
// pages on the dark screen.
HBRUSH CDemoDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  const int id = control ? control->GetDlgCtrlID() : 0;
  if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX) {
    dc->SetTextColor(kPanelText);
    dc->SetBkColor(kFieldBack);
    return field_brush_;
  }
  if (id == kIdTabPage1 || id == kIdTabPage2) {
    dc->SetTextColor(kTabPageText);
    dc->SetBkColor(kBackground);
    return background_brush_;
  }
  dc->SetTextColor(kPanelText);
  dc->SetBkColor(kPanel);
  return panel_brush_;
}

void CDemoDialog::OnLButtonDown(UINT, CPoint point) {
  if (label_and_tabs_.OnTap(point)) {
    const RECT tabs = kTabs.Rect();
    InvalidateRect(&tabs, FALSE);
  }
}

void CDemoDialog::OnMenuButton() { menu_.TrackMenu(); }

void CDemoDialog::OnDialogButton() {
  CFramedDialog dialog(this);
  dialog.DoModal();
}

LRESULT CDemoDialog::OnHScroll(WPARAM wparam, LPARAM) {
  bars_.OnScroll(LOWORD(wparam), static_cast<short>(HIWORD(wparam)));
  return 0;
}

}  // namespace vemo::controldemo
