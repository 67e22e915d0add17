/*
 * Builds the demo screen once at start and then answers its messages. The still background is
 * drawn into one surface, which the skinned controls also receive as their backdrop. Each paint
 * copies it to a second surface, adds the windowless label and tab strip, and sends the finished
 * picture to the window. Taps go to the tab strip, scroll messages to the bars, and the two
 * command buttons open the menu and the framed dialog.
 */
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
  // Messages without an entry here are looked up in CDialog's map, the parent given first.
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
  m_memBackground.Create(&screen, kScreenWidth, kScreenHeight);
  m_memScreen.Create(&screen, kScreenWidth, kScreenHeight);
  // The background must be drawn before the controls are created, because several of them take its
  // DC.
  DrawBackground(*m_memBackground.GetDC());
  // The brushes are members because OnCtlColor hands out their handles, which the system uses
  // after the handler has returned.
  m_brPanel.CreateSolidBrush(kPanel);
  m_brBackground.CreateSolidBrush(kBackground);
  m_brField.CreateSolidBrush(kFieldBack);
  // Creation stops at the first group that fails; the dialog then ends with IDCANCEL and no menu
  // is built.
  if (!m_standard.Create(*this) || !m_bars.Create(*this) || !m_labelAndTabs.Create(*this, m_memBackground.GetDC()) ||
      !CreateSlider(m_slider, *this, m_memBackground.GetDC()) ||
      !m_skinnedButtons.Create(*this, m_memBackground.GetDC()) || !m_edits.Create(*this) || !m_lists.Create(*this)) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  BuildPopupMenu(m_menu, *this);
  return TRUE;
}

void CDemoDialog::OnPaint() {
  CPaintDC dc(this);
  CDC& screen = *m_memScreen.GetDC();
  // Starting from the still picture wipes the label and strip of the previous paint.
  screen.BitBlt(0, 0, kScreenWidth, kScreenHeight, m_memBackground.GetDC(), 0, 0, SRCCOPY);
  m_labelAndTabs.Draw(screen);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), &screen, dirty.left, dirty.top, SRCCOPY);
}

// TRUE reports the erasing as done: OnPaint covers the whole dirty area, and a separate erase
// would only flicker.
BOOL CDemoDialog::OnEraseBkgnd(CDC*) { return TRUE; }

// Edits and lists are white fields, the buttons and statics sit on the light panel, and the tab
// pages on the dark screen.
HBRUSH CDemoDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  // A missing control gets id 0, which matches neither tab page and so falls through to the panel
  // colours.
  const int id = control ? control->GetDlgCtrlID() : 0;
  if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX) {
    dc->SetTextColor(kPanelText);
    dc->SetBkColor(kFieldBack);
    return m_brField;
  }
  if (id == kIdTabPage1 || id == kIdTabPage2) {
    dc->SetTextColor(kTabPageText);
    dc->SetBkColor(kBackground);
    return m_brBackground;
  }
  dc->SetTextColor(kPanelText);
  dc->SetBkColor(kPanel);
  return m_brPanel;
}

void CDemoDialog::OnLButtonDown(UINT, CPoint point) {
  if (m_labelAndTabs.OnTap(point)) {
    // Only the strip's rectangle is repainted, and only when the tap chose a title.
    const RECT tabs = kTabs.Rect();
    InvalidateRect(&tabs, FALSE);
  }
}

void CDemoDialog::OnMenuButton() { m_menu.TrackMenu(); }

void CDemoDialog::OnDialogButton() {
  CFramedDialog dialog(this);
  dialog.DoModal();
}

LRESULT CDemoDialog::OnHScroll(WPARAM wparam, LPARAM) {
  // The low word carries the scroll code and the high word the thumb position, read as a signed
  // 16-bit value.
  m_bars.OnScroll(LOWORD(wparam), static_cast<short>(HIWORD(wparam)));
  return 0;
}

}  // namespace vemo::controldemo
