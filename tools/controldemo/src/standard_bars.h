// The platform's progress bar and scroll bar on the demo screen. The scroll bar follows the
// requests it sends, as its owner must move it.
#pragma once

#include <mfc/progress.h>
#include <mfc/scrollbar.h>

namespace vemo::controldemo {

class StandardBars {
 public:
  bool Create(CWnd& parent);
  // A WM_HSCROLL request of the scroll bar (low and high word of wParam).
  void OnScroll(WORD request, int thumb);

 private:
  CProgressCtrl progress_;
  CScrollBar scroll_;
};

}  // namespace vemo::controldemo
