#include "sat_setting_dlg.h"

#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "confirm_dlg.h"
#include "layout.h"

using namespace vemo::stelmar;
using namespace vemo::stelmar::layout;

CSatSettingDlg::CSatSettingDlg(CSatTuner* tuner, CWnd* parent)
    : CDialog(kSettingDialogId, parent), m_pTuner(tuner), m_pAlive(std::make_shared<CSatSettingDlg*>(this)) {
  m_rcDialog = CRect(kSettingDialog.Rect());
}

const CMessageMap& CSatSettingDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CSatSettingDlg::OnPaint>(),
                                   On::EraseBkgnd<&CSatSettingDlg::OnEraseBkgnd>(),
                                   On::CtlColor<&CSatSettingDlg::OnCtlColor>(),
                                   On::Command<&CSatSettingDlg::OnSelChange>(kIdTypeList, LBN_SELCHANGE),
                                   On::Command<&CSatSettingDlg::OnYes>(kIdSettingOk),
                                   On::Command<&CSatSettingDlg::OnNo>(kIdSettingCancel),
                               }};
  return map;
}

BOOL CSatSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"Sat setting dialog");
  LoadDialogFrame(m_Frame, this);
  m_Font.CreateFont(30, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, kTypeList.Rect(), this, kIdTypeList);
  m_List.SetFont(&m_Font);
  for (const wchar_t* name : kSatTypeNames) m_List.AddString(name);
  m_nType = m_nTypeAtOpening = m_pTuner->SatType();
  if (m_nType >= 0 && m_nType < 3) m_List.SetCurSel(m_nType);
  MakeFrameButton(m_btnOk, CVemoSkins::GetString(104), kIdSettingOk, kSettingOk.Rect(), this, m_Frame.GetBkColor(),
                  &m_Font);
  MakeFrameButton(m_btnCancel, CVemoSkins::GetString(112), kIdSettingCancel, kSettingCancel.Rect(), this,
                  m_Frame.GetBkColor(), &m_Font);
  std::weak_ptr<CSatSettingDlg*> alive = m_pAlive;
  m_pTuner->GetVersion([alive](std::wstring text) {
    if (auto self = alive.lock()) {
      CSatSettingDlg* dialog = *self;
      dialog->m_strVersion = std::move(text);
      RECT line = kSettingVersion.Rect();
      dialog->InvalidateRect(&line, FALSE);
    }
  });
  SetForegroundWindow();
  return TRUE;
}

void CSatSettingDlg::OnCancel() {
  m_nType = m_nTypeAtOpening;
  EndDialog(IDCANCEL);
}

void CSatSettingDlg::OnSelChange() {
  const int selected = m_List.GetCurSel();
  if (selected >= 0 && selected < 3) m_nType = selected;
}

void CSatSettingDlg::OnPaint() {
  CPaintDC dc(this);
  m_Frame.PaintDlg(&dc);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kWhite);
  CFont* old = dc.SelectObject(&m_Font);
  RECT prompt = kSettingPrompt.Rect();
  dc.DrawText(CString(L"Please select sat type:"), &prompt, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  RECT version = kSettingVersion.Rect();
  dc.FillSolidRect(&version, m_Frame.GetBkColor());
  const std::wstring line = L"SAT Software Version: " + m_strVersion;
  dc.DrawText(CString(line.c_str()), &version, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc.SelectObject(old);
}

BOOL CSatSettingDlg::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CSatSettingDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kWhite);
  return m_Frame.GetBkBrush();
}
