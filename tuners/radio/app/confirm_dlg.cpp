/*
 * Shows a question with two buttons and ends with IDOK or IDCANCEL, leaving frame, font and button
 * style to its base class.
 */
#include "confirm_dlg.h"

#include <skins/vemo_skins.h>

namespace {
constexpr UINT kIdText = 1031;
}

CConfirmDlg::CConfirmDlg(CWnd* parent) : CRadioFramedDlg(168, parent, CRect(100, 120, 700, 360), 36, 500) {}

const CMessageMap& CConfirmDlg::GetThisMessageMap() {
  static const CMessageMap map{&CRadioFramedDlg::GetThisMessageMap(),
                               {
                                   On::Command<&CConfirmDlg::OnYes>(kIdOk),
                                   On::Command<&CConfirmDlg::OnNo>(kIdCancel),
                               }};
  return map;
}

BOOL CConfirmDlg::OnInitDialog() {
  // Must come first: the base creates the font and the frame whose background colour MakeButton
  // uses for the buttons below.
  CRadioFramedDlg::OnInitDialog();
  SetWindowText(CVemoSkins::GetString(171));
  m_text.Create(CVemoSkins::GetString(170), WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(40, 60, 540, 140), this, kIdText);
  UseFont(m_text);
  MakeButton(m_btnOk, CVemoSkins::GetString(104), CRect(240, 160, 390, 210), kIdOk);
  MakeButton(m_btnCancel, CVemoSkins::GetString(112), CRect(420, 160, 570, 210), kIdCancel);
  return TRUE;
}
