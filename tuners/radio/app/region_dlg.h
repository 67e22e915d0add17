// CRegionDlg: chooses the region whose band plan the tuner follows.
#pragma once

#include <gui/cool_static.h>
#include <mfc/listbox.h>

#include "framed_dlg.h"

class CRegionDlg : public CRadioFramedDlg {
 public:
  CRegionDlg(int region, CWnd* parent = nullptr);
  int GetRegion() const { return m_nRegion; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnSelChange();
  void OnYes() { EndDialog(IDOK); }
  void OnNo();
  void OnPaint();

 private:
  void ShowDescription();

  // The current pick, changed on each selection and not only on OK.
  int m_nRegion;
  // The region passed to the constructor. OnNo copies it back into m_nRegion, so GetRegion is
  // right after either button.
  int m_nOpened;
  CListBox m_list;
  CCoolButton m_btnOk, m_btnCancel;
  CCoolStatic m_title, m_description;
};
