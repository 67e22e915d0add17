// The display controls' shared picture handling.
#include "tuners/monitor_wnd.h"

#include <mfc/paintdc.h>

const CMessageMap& CMonitorWnd::GetThisMessageMap() {
  // Linking to CWnd's map passes on messages that have no entry here.
  static const CMessageMap map{&CWnd::GetThisMessageMap(),
                               {
                                   On::Paint<&CMonitorWnd::OnPaint>(),
                                   On::EraseBkgnd<&CMonitorWnd::OnEraseBkgnd>(),
                               }};
  return map;
}

BOOL CMonitorWnd::Create(CWnd* parent, UINT id, const RECT& rect, CDC* background) {
  m_rcPlace = rect;
  m_pBkDC = background;
  if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
  // The window must exist by now, since the picture is created from its device context.
  CClientDC window(this);
  m_mem.Create(&window, m_rcPlace.Width(), m_rcPlace.Height());
  return m_mem.GetHandle() != nullptr;
}

void CMonitorWnd::Redraw() {
  if (!m_mem.GetHandle()) return;
  CDC* dc = m_mem.GetDC();
  if (m_pBkDC) {
    dc->BitBlt(0, 0, m_rcPlace.Width(), m_rcPlace.Height(), m_pBkDC, m_rcPlace.left, m_rcPlace.top, SRCCOPY);
  }
  // Fonts, colours or clipping that DrawContent sets are undone, so they cannot leak into the next
  // redraw.
  const int saved = dc->SaveDC();
  DrawContent(*dc);
  dc->RestoreDC(saved);
  if (m_hWnd) Invalidate(FALSE);
}

void CMonitorWnd::OnPaint() {
  // Constructed before the check below, because beginning the paint marks the area as valid;
  // otherwise WM_PAINT would keep coming while there is no picture.
  CPaintDC dc(this);
  if (!m_mem.GetHandle()) return;
  dc.BitBlt(0, 0, m_mem.GetWidth(), m_mem.GetHeight(), m_mem.GetDC(), 0, 0, SRCCOPY);
}

// The picture covers the whole control, so there is nothing to erase (and no flicker).
BOOL CMonitorWnd::OnEraseBkgnd(CDC*) { return TRUE; }
