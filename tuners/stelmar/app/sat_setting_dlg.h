// The service-type box: the three services in a list, the receiver's software version, OK and Cancel.
#pragma once

#include <gui/cool_button.h>
#include <gui/vemo_dialog.h>
#include <mfc/dialog.h>
#include <mfc/listbox.h>
#include <stelmar/sat_tuner.h>

#include <memory>
#include <string>

class CSatSettingDlg : public CDialog {
 public:
  CSatSettingDlg(vemo::stelmar::CSatTuner* tuner, CWnd* parent);

  int Type() const { return m_nType; }
  const std::wstring& Version() const { return m_strVersion; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(IDOK); }
  void OnCancel() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  void OnSelChange();
  void OnYes() { OnOK(); }
  void OnNo() { OnCancel(); }

 private:
  vemo::stelmar::CSatTuner* m_pTuner;
  CVemoDialog m_Frame;
  CFont m_Font;
  CListBox m_List;
  CCoolButton m_btnOk, m_btnCancel;
  int m_nType = 0;
  int m_nTypeAtOpening = 0;
  std::wstring m_strVersion;
  // The version arrives after the box opened; a box closed by then must not be touched.
  std::shared_ptr<CSatSettingDlg*> m_pAlive;
};
