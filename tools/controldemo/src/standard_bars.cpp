/*
 * Creates a progress bar and a horizontal scroll bar as child windows and sets their starting
 * values. No position is kept here: OnScroll reads it from the scroll bar, applies the request and
 * writes it back, so Create must have succeeded first.
 */
#include "standard_bars.h"

#include <algorithm>

#include "layout.h"

namespace vemo::controldemo {

bool StandardBars::Create(CWnd& parent) {
  if (!progress_.Create(WS_CHILD | WS_VISIBLE, kProgress.Rect(), &parent, kIdProgress) ||
      !scroll_.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, kScrollBar.Rect(), &parent, kIdScrollBar)) {
    return false;
  }
  progress_.SetRange(0, 100);
  progress_.SetBarColor(kProgressBar);
  progress_.SetBkColor(kProgressBack);
  progress_.SetPos(kProgressPercent);

  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = kScrollMax;
  info.nPage = kScrollPage;
  info.nPos = kScrollPos;
  scroll_.SetScrollInfo(&info);
  return true;
}

void StandardBars::OnScroll(WORD request, int thumb) {
  // The highest position that still shows a full page: a maximum of 99 and a page of 10 would give
  // 90.
  const int last = kScrollMax - kScrollPage + 1;
  int pos = scroll_.GetScrollPos();
  switch (request) {
    case SB_LINELEFT: pos -= 1; break;
    case SB_LINERIGHT: pos += 1; break;
    case SB_PAGELEFT: pos -= kScrollPage; break;
    case SB_PAGERIGHT: pos += kScrollPage; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumb; break;
    case SB_LEFT: pos = 0; break;
    case SB_RIGHT: pos = last; break;
    default: return;
  }
  // A step may overshoot an end: with a page of 10, paging left from 4 gives -6, stored as 0.
  scroll_.SetScrollPos(std::clamp(pos, 0, last));
}

}  // namespace vemo::controldemo
