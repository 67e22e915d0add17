/*
 * Creates the scroll bar control and answers questions about its range through the SB_CTL scroll
 * information.
 */
#include "mfc/scrollbar.h"

#include <algorithm>

#include <controls/controls.h>

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The class is registered when the controls library loads; asking again keeps the dependency
  // explicit.
  vemo::controls::RegisterStandardControls();
  return CWnd::Create(WC_SCROLLBAR, L"", style, rect, parent, id);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const {
  if (!info) return FALSE;
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

// Gives the highest position the thumb can reach. A range of 0 to 99 with a page of 10 gives 99 -
// 9 = 90; a page larger than the range gives nMin.
int CScrollBar::GetScrollLimit() const {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  if (!::GetScrollInfo(m_hWnd, SB_CTL, &info)) return 0;
  const long long last = static_cast<long long>(info.nMax) - (info.nPage > 0 ? info.nPage - 1 : 0);
  return static_cast<int>(std::max<long long>(last, info.nMin));
}
