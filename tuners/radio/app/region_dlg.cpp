/*
 * Lets the user pick one of three regions from a list and shows a description of the current pick.
 * Each selection goes straight into m_nRegion, so the caller reads GetRegion after the dialog
 * closes; cancelling first puts the opening value back. The base class is initialised before the
 * controls are made, because they use its font and frame.
 */
#include "region_dlg.h"

#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

namespace {
constexpr UINT kIdList = 1028;
}

CRegionDlg::CRegionDlg(int region, CWnd* parent)
    : CRadioFramedDlg(167, parent, CRect(70, 90, 730, 390), 30, 500), m_nRegion(region), m_nOpened(region) {}

const CMessageMap& CRegionDlg::GetThisMessageMap() {
  static const CMessageMap map{&CRadioFramedDlg::GetThisMessageMap(),
                               {
                                   On::Paint<&CRegionDlg::OnPaint>(),
                                   On::Command<&CRegionDlg::OnSelChange>(kIdList, LBN_SELCHANGE),
                                   On::Command<&CRegionDlg::OnYes>(kIdOk),
                                   On::Command<&CRegionDlg::OnNo>(kIdCancel),
                               }};
  return map;
}

BOOL CRegionDlg::OnInitDialog() {
  CRadioFramedDlg::OnInitDialog();
  SetWindowText(CVemoSkins::GetString(172));
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(50, 90, 442, 210), this, kIdList);
  UseFont(m_list);
  for (int id : {166, 167, 168}) m_list.AddString(CVemoSkins::GetString(id));
  // The list position is the region number. A number outside 0 to 2 leaves nothing selected and is
  // kept until the user picks an entry.
  if (m_nRegion >= 0 && m_nRegion <= 2) m_list.SetCurSel(m_nRegion);
  MakeButton(m_btnOk, CVemoSkins::GetString(104), CRect(480, 90, 630, 140), kIdOk);
  MakeButton(m_btnCancel, CVemoSkins::GetString(112), CRect(480, 160, 630, 210), kIdCancel);
  RECT title{40, 50, 440, 90};
  m_title.Init(m_hWnd, &title, nullptr, RGB(0xFF, 0xFF, 0xFF), &m_font);
  m_title.SetBkColor(m_frame.GetBkColor());
  m_title.SetText(CVemoSkins::GetString(165));
  RECT description{40, 220, 640, 260};
  m_description.Init(m_hWnd, &description, nullptr, RGB(0x80, 0xFF, 0x80), &m_font);
  m_description.SetBkColor(m_frame.GetBkColor());
  ShowDescription();
  return TRUE;
}

void CRegionDlg::ShowDescription() {
  // String ids run parallel to the regions: region 2 shows string 175.
  if (m_nRegion >= 0 && m_nRegion <= 2) m_description.SetText(CVemoSkins::GetString(173 + m_nRegion));
  m_description.Invalidate();
}

void CRegionDlg::OnSelChange() {
  const int selected = m_list.GetCurSel();
  if (selected >= 0 && selected <= 2) m_nRegion = selected;
  ShowDescription();
}

void CRegionDlg::OnNo() {
  m_nRegion = m_nOpened;
  EndDialog(IDCANCEL);
}

// The frame is painted first, as the two texts lie on top of it.
void CRegionDlg::OnPaint() {
  CPaintDC dc(this);
  m_frame.PaintDlg(&dc);
  m_title.Draw(&dc);
  m_description.Draw(&dc);
}
