// CScrollBar: the class library's object over a window of the platform's "SCROLLBAR" class. Its
// requests reach the parent as WM_HSCROLL or WM_VSCROLL; the owner moves it with SetScrollPos.
#pragma once

#include <controls/scrollbar.h>
#include <mfc/wnd.h>

class CScrollBar : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  CScrollBar() = default;

  // A child scroll bar with the given style (SBS_HORZ or SBS_VERT and window styles) and id.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  // The previous position.
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }
  void GetScrollRange(int* minPos, int* maxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos); }
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) {
    ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
  }
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) {
    if (!info) return FALSE;
    ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
    return TRUE;
  }
  // Fills the fields that mask names.
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const;
  // The highest position the thumb can reach: the maximum less all but one of a page.
  int GetScrollLimit() const;
};
