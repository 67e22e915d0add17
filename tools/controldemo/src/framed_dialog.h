// The child dialog the demo opens from its dialog button: a plain dialog in the skin's frame, with
// the frame's OK and Close buttons and a line of text on the frame's body colour.
#pragma once

#include <gui/vemo_dialog.h>
#include <mfc/dialog.h>
#include <mfc/static.h>

namespace vemo::controldemo {

class CFramedDialog : public CDialog {
 public:
  explicit CFramedDialog(CWnd* parent);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);

 private:
  CVemoDialog m_frame;
  CStatic m_staticText;
};

}  // namespace vemo::controldemo
