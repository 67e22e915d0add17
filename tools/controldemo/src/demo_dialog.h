// The demo's one screen: a full-screen dialog that shows every control of the system at once,
// over a background kept in a memory surface.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/dialog.h>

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
  LRESULT OnShown(WPARAM, LPARAM);

 private:
  static constexpr UINT kShownMessage = WM_APP + 1;

  CMemSurface background_;
  CBrush panel_brush_;
  StandardControls standard_;
};

}  // namespace vemo::controldemo
