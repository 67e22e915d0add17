// CConfirmDlg: asks before all presets of the band are deleted.
#pragma once

#include <mfc/static.h>

#include "framed_dlg.h"

class CConfirmDlg : public CRadioFramedDlg {
 public:
  explicit CConfirmDlg(CWnd* parent = nullptr);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnYes() { EndDialog(IDOK); }
  void OnNo() { EndDialog(IDCANCEL); }

 private:
  CStatic m_text;
  CCoolButton m_btnOk, m_btnCancel;
};
