// The demo's one screen: a full-screen dialog that shows every control of the system at once,
// over a background kept in a memory surface.
#pragma once

#include <gui/cool_menu.h>
#include <gui/cool_slider.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>

#include "edits.h"
#include "label_and_tabs.h"
#include "lists.h"
#include "skinned_buttons.h"
#include "standard_bars.h"
#include "standard_controls.h"

namespace vemo::controldemo {

class CDemoDialog : public CDialog {
 public:
  CDemoDialog();

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnHScroll(WPARAM wparam, LPARAM lparam);
  void OnMenuButton();
  void OnDialogButton();

 private:
  // The still picture, and the picture of the whole screen composed from it at each paint.
  CMemSurface background_;
  CMemSurface screen_;
  CBrush panel_brush_;
  CBrush background_brush_;
  CBrush field_brush_;
  StandardControls standard_;
  StandardBars bars_;
  LabelAndTabs label_and_tabs_;
  CCoolSlider slider_;
  SkinnedButtons skinned_buttons_;
  CCoolMenu menu_;
  Edits edits_;
  Lists lists_;
};

}  // namespace vemo::controldemo
