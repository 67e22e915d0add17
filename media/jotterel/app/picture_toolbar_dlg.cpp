/*
 * Shows a strip of five buttons over an off-screen surface, passes their commands to the viewer
 * and hides itself when its timer runs out. Presses and handled keys restart that timer, except
 * closing, which stops it. OnInitDialog creates the surface and the buttons, so it must run before
 * LoadImages or MarkCells. The viewer pointer may be null, in which case nothing is forwarded.
 */
#include "picture_toolbar_dlg.h"

#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "layout.h"
#include "picture_viewer_dlg.h"

using namespace vemo::jotterel;

// Messages not listed here go on to CDialog's map.
const CMessageMap& CPictureToolbarDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CPictureToolbarDlg::OnPaint>(),
                                   On::EraseBkgnd<&CPictureToolbarDlg::OnEraseBkgnd>(),
                                   On::Timer<&CPictureToolbarDlg::OnTimer>(),
                                   On::Destroy<&CPictureToolbarDlg::OnDestroy>(),
                                   On::Command<&CPictureToolbarDlg::OnClose>(kIdClose),
                                   On::Command<&CPictureToolbarDlg::OnPrev>(kIdPrev),
                                   On::Command<&CPictureToolbarDlg::OnNext>(kIdNext),
                                   On::Command<&CPictureToolbarDlg::OnSlideShow>(kIdSlideShow),
                                   On::Command<&CPictureToolbarDlg::OnPause>(kIdPause),
                               }};
  return map;
}

BOOL CPictureToolbarDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CClientDC dc(this);
  m_Surface.Create(&dc, kToolbarWidth, kToolbarHeight);
  m_Surface.GetDC()->FillSolidRect(0, 0, kToolbarWidth, kToolbarHeight, kToolbarColour);

  // Buttons take the order of kToolbarButtons. MarkCells counts on slide show being 0 and pause 1,
  // and the array holds exactly five.
  int index = 0;
  for (const ToolbarButton& spec : kToolbarButtons) {
    CCoolButton& button = m_Buttons[index++];
    const RECT start{spec.at.x, spec.at.y, spec.at.x + 26, spec.at.y + 20};
    button.Create(L"", WS_CHILD | WS_VISIBLE, start, this, spec.id);
    // Every button copies the close button's style: transparent images, arrows kept, no Enter.
    button.SetCBStyle(kButtonStyle);
    // Needs the surface created above, as the DC belongs to it.
    button.SetBkDC(m_Surface.GetDC());
    button.SetPosition(spec.at.x, spec.at.y);
  }
  // FALSE tells the dialog manager not to set the default focus.
  return FALSE;
}

void CPictureToolbarDlg::LoadImages() {
  int index = 0;
  for (const ToolbarButton& spec : kToolbarButtons) {
    CCoolButton& button = m_Buttons[index++];
    // If the skin has no such image, the button keeps the one it had.
    if (HBITMAP image = CVemoSkins::LoadBitmapW(spec.image, 1)) button.LoadBitmaps(image);
    button.Invalidate();
  }
}

void CPictureToolbarDlg::ShowToolbar() {
  ShowWindow(SW_SHOW);
  RestartTimer();
}

void CPictureToolbarDlg::RestartTimer() {
  KillTimer(kToolbarTimer);
  SetTimer(kToolbarTimer, kToolbarMs);
}

void CPictureToolbarDlg::OnTimer(UINT_PTR id) {
  if (id != kToolbarTimer) return;
  // Windows timers repeat, so it is stopped after the first tick.
  KillTimer(kToolbarTimer);
  ShowWindow(SW_HIDE);
}

void CPictureToolbarDlg::OnDestroy() {
  KillTimer(kToolbarTimer);
  CDialog::OnDestroy();
}

void CPictureToolbarDlg::MarkCells(bool slideShow) {
  CDC* dc = m_Surface.GetDC();
  dc->FillSolidRect(&kPlayCell, slideShow ? kChosenColour : kToolbarColour);
  dc->FillSolidRect(&kPauseCell, slideShow ? kToolbarColour : kChosenColour);
  // Both buttons lie on the cells: the first spans x 7 to 33 of the cell 0 to 40. They must be
  // redrawn along with the background.
  m_Buttons[0].Invalidate();
  m_Buttons[1].Invalidate();
  Invalidate();
}

void CPictureToolbarDlg::OnSlideShow() {
  if (m_pViewer) m_pViewer->StartSlideShow();
  MarkCells(true);
  RestartTimer();
}

void CPictureToolbarDlg::OnPause() {
  if (m_pViewer) m_pViewer->StopSlideShow();
  MarkCells(false);
  RestartTimer();
}

void CPictureToolbarDlg::OnPrev() {
  if (m_pViewer) m_pViewer->Prev();
  RestartTimer();
}

void CPictureToolbarDlg::OnNext() {
  if (m_pViewer) m_pViewer->Next();
  RestartTimer();
}

void CPictureToolbarDlg::OnClose() {
  ShowWindow(SW_HIDE);
  KillTimer(kToolbarTimer);
  // Posted rather than sent, so this handler returns before the viewer acts on the cancel.
  if (m_pViewer) m_pViewer->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

BOOL CPictureToolbarDlg::PreTranslateMessage(MSG* msg) {
  // Takes keys aimed at the toolbar or its children, so the viewer's keys work while a button has
  // the focus. TRUE ends their handling here.
  if (msg->message == WM_KEYDOWN && m_pViewer && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    bool escape = false;
    if (HandleViewerKey(*m_pViewer, static_cast<UINT>(msg->wParam), escape)) {
      if (escape) {
        OnClose();
      } else {
        RestartTimer();
      }
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

void CPictureToolbarDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kToolbarWidth, kToolbarHeight, m_Surface.GetDC(), 0, 0, SRCCOPY);
}

// OnPaint copies the whole surface, so erasing first would only flicker.
BOOL CPictureToolbarDlg::OnEraseBkgnd(CDC*) { return TRUE; }
