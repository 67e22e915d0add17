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
  CMemSurface m_memBackground;
  CMemSurface m_memScreen;
  CBrush m_brPanel;
  CBrush m_brBackground;
  CBrush m_brField;
  StandardControls m_standard;
  StandardBars m_bars;
  LabelAndTabs m_labelAndTabs;
  CCoolSlider m_slider;
  SkinnedButtons m_skinnedButtons;
  CCoolMenu m_menu;
  Edits m_edits;
  Lists m_lists;
};

}  // namespace vemo::controldemo
