// CStationNameDlg: names a preset. Typed on the on-screen keyboard, by the frequency, or (in Chinese)
// composed from a region, a kind of station and a suffix.
#pragma once

#include <array>
#include <string>

#include <mfc/button.h>
#include <mfc/edit.h>
#include <mfc/listbox.h>
#include <mfc/static.h>
#include <radio/radio_tuner.h>

#include "framed_dlg.h"

// The composed name of list entries (-1: none chosen).
std::wstring ComposeStationName(int region, int kind, int suffix);
// What OK stores from the edit field: no outer spaces, at most 32 characters; empty for none.
std::wstring CleanStationName(const std::wstring& typed);
extern const std::array<const wchar_t*, 33> kStationRegions;
extern const std::array<const wchar_t*, 9> kStationKinds;
extern const std::array<const wchar_t*, 5> kStationSuffixes;

class CStationNameDlg : public CRadioFramedDlg {
 public:
  explicit CStationNameDlg(RADIO_PRESET* preset, CWnd* parent = nullptr);

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { EndDialog(IDCANCEL); }
  void OnCompose();
  void OnByFrequency();
  void OnKeyboard();

 private:
  int Suffix() const;
  void EnableChoices(bool enable);

  RADIO_PRESET* m_pPreset;
  bool m_bChinese = false;
  CEdit m_edit;
  CStatic m_label;
  CListBox m_regions, m_kinds;
  std::array<CButton, 5> m_suffixes;
  CButton m_group;
  CCoolButton m_btnOk, m_btnCancel, m_btnFrequency, m_btnKeyboard;
};
