/*
 * Gives the pages their common window behaviour and double-buffered painting. CreatePage ties a
 * page to the main dialog's background surface; each paint then copies that surface's page area
 * into a private surface, lets DrawPage add the page's own parts, and puts the result on the
 * screen in one blit.
 */
#include "confiva_page.h"

#include <mfc/paintdc.h>

#include "layout.h"

namespace layout = vemo::confiva::layout;

const CMessageMap& CConfivaPage::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CConfivaPage::OnPaint>(),
                                   On::EraseBkgnd<&CConfivaPage::OnEraseBkgnd>(),
                               }};
  return map;
}

BOOL CConfivaPage::CreatePage(CWnd* parent, CDC* background) {
  // Kept before Create, because OnInitDialog runs inside that call. The pointer is borrowed, so
  // the main dialog's surface must outlive the page.
  m_pBkDC = background;
  m_rcDialog = CRect(layout::kPage.left, layout::kPage.top, layout::kPage.right, layout::kPage.bottom);
  if (!Create(GetTemplateId(), parent)) return FALSE;
  MoveWindow(layout::kPage.left, layout::kPage.top, layout::kPage.Width(), layout::kPage.Height(), FALSE);
  return TRUE;
}

void CConfivaPage::OnCancel() {
  // Posted, not sent, so this handler has returned before the main dialog acts on the close.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_COMMAND, IDCANCEL, 0);
}

BOOL CConfivaPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT)) return FALSE;
  return CDialog::PreTranslateMessage(msg);
}

COLORREF CConfivaPage::BackgroundPixel(int x, int y) const {
  // Page point (50, 50) reads surface point (70, 120). Without a background the answer is 0,
  // black.
  return m_pBkDC ? ::GetPixel(m_pBkDC->GetSafeHdc(), layout::kPage.left + x, layout::kPage.top + y) : 0;
}

void CConfivaPage::OnPaint() {
  CPaintDC dc(this);
  const int width = layout::kPage.Width();
  const int height = layout::kPage.Height();
  if (m_Surface.GetWidth() != width) m_Surface.Create(&dc, width, height);
  CDC& surface = *m_Surface.GetDC();
  if (m_pBkDC) surface.BitBlt(0, 0, width, height, m_pBkDC, layout::kPage.left, layout::kPage.top, SRCCOPY);
  DrawPage(surface);
  dc.BitBlt(0, 0, width, height, &surface, 0, 0, SRCCOPY);
}
