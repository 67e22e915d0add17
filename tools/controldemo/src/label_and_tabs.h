// The windowless skinned label and the tab strip with its two pages. Neither has a window of its
// own: the dialog draws them from its own painting through Draw and hands them its taps.
#pragma once

#include <gui/cool_static.h>
#include <gui/cool_tab_ctrl.h>
#include <mfc/static.h>

namespace vemo::controldemo {

class LabelAndTabs {
 public:
  // Makes the pages on parent over the screen's picture `background`; false when a page window
  // could not be made.
  bool Create(CWnd& parent, CDC* background);
  // Draws the label and the strip onto the screen's picture.
  void Draw(CDC& dc);
  // A tap on the dialog (client point): true when it chose a page title, so the strip needs a redraw.
  bool OnTap(POINT point);

 private:
  CFont labelFont_;
  CCoolStatic label_;
  CCoolTabCtrl tabs_;
  CStatic pages_[2];
};

}  // namespace vemo::controldemo
