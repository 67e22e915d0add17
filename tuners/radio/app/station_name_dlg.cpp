/*
 * Edits the name of one preset through a text field that can be filled in three ways: typing, the
 * default name made from the preset, or a composition of list choices. All three only change the
 * field; the preset itself is written in OnOK, after the text has been trimmed and found not
 * empty. The composing controls are created in every language but shown only in Chinese, and they
 * are disabled while the on-screen keyboard is up.
 */
#include "station_name_dlg.h"

#include <skins/vemo_skins.h>
#include <util/sip.h>

namespace {
constexpr UINT kIdEdit = 1015, kIdRegions = 1016, kIdKinds = 1017, kIdLabel = 1032, kIdGroup = 1031;
// In the order of kStationSuffixes. The message map repeats these numbers, so change both
// together.
constexpr UINT kIdSuffixes[] = {1025, 1027, 1028, 1029, 1030};
constexpr UINT kIdFrequency = 3, kIdKeyboard = 4;
}  // namespace

// List positions are the indices ComposeStationName takes, and entry 0 stands for no region.
// Entries in dashes can be chosen too; the dashes are removed from the composed name.
const std::array<const wchar_t*, 33> kStationRegions = {
    L"(无)", L"--中央--", L"中国",     L"东方",     L"南方",     L"西南", L"西北", L"北方", L"--北京--",
    L"首都", L"--上海--", L"浦东",     L"--江苏--", L"南京",     L"无锡", L"常州", L"苏州", L"--浙江--",
    L"杭州", L"--广东--", L"广州",     L"深圳",     L"中山",     L"珠海", L"珠江", L"佛山", L"--湖北--",
    L"武汉", L"--重庆--", L"--四川--", L"成都",     L"--陕西--", L"西安"};
const std::array<const wchar_t*, 9> kStationKinds = {L"(无)", L"人民", L"交通",     L"音乐",    L"文艺",
                                                     L"经济", L"国际", L"新闻综合", L"交通经济"};
const std::array<const wchar_t*, 5> kStationSuffixes = {L"台", L"广播电台", L"电台", L"之声", L"频率"};

// Joins region, kind and suffix in that order: 10, 2 and 1 give "上海交通广播电台". With nothing chosen
// the result is empty.
std::wstring ComposeStationName(int region, int kind, int suffix) {
  auto entry = [](auto& list, int i) -> std::wstring {
    if (i <= 0 || i >= static_cast<int>(list.size())) return L"";  // none chosen, or "(无)"
    return list[static_cast<std::size_t>(i)];
  };
  std::wstring name = entry(kStationRegions, region) + entry(kStationKinds, kind);
  std::erase(name, L'-');
  // Unlike the two lists, the suffixes have no "none" entry, so 0 is a real choice here and only
  // -1 means none.
  if (suffix >= 0 && suffix < static_cast<int>(kStationSuffixes.size())) {
    name += kStationSuffixes[static_cast<std::size_t>(suffix)];
  }
  return name;
}

// Trims before cutting, so leading spaces do not use up the permitted length. Inner spaces stay: "
// ab c " becomes "ab c".
std::wstring CleanStationName(const std::wstring& typed) {
  const std::size_t first = typed.find_first_not_of(L' ');
  if (first == std::wstring::npos) return L"";
  const std::size_t last = typed.find_last_not_of(L' ');
  return typed.substr(first, last - first + 1).substr(0, RADIO_PRESET::kNameChars);
}

// The preset is held by pointer and written on OK, so it must outlive the dialog. The Chinese
// window is 390 high instead of 200 to make room for the lists.
CStationNameDlg::CStationNameDlg(RADIO_PRESET* preset, CWnd* parent)
    : CRadioFramedDlg(
          153, parent,
          CVemoSkins::GetLanguage() == VEMO_LANG_CHINESE ? CRect(60, 45, 740, 435) : CRect(60, 140, 740, 340), 25, 500),
      m_pPreset(preset) {}

const CMessageMap& CStationNameDlg::GetThisMessageMap() {
  static const CMessageMap map{&CRadioFramedDlg::GetThisMessageMap(),
                               {
                                   On::Command<&CStationNameDlg::OnCompose>(kIdRegions, LBN_SELCHANGE),
                                   On::Command<&CStationNameDlg::OnCompose>(kIdKinds, LBN_SELCHANGE),
                                   On::Command<&CStationNameDlg::OnCompose>(1025),
                                   On::Command<&CStationNameDlg::OnCompose>(1027),
                                   On::Command<&CStationNameDlg::OnCompose>(1028),
                                   On::Command<&CStationNameDlg::OnCompose>(1029),
                                   On::Command<&CStationNameDlg::OnCompose>(1030),
                                   On::Command<&CStationNameDlg::OnByFrequency>(kIdFrequency),
                                   On::Command<&CStationNameDlg::OnKeyboard>(kIdKeyboard),
                               }};
  return map;
}

BOOL CStationNameDlg::OnInitDialog() {
  // Without a preset there is nothing to name.
  if (m_pPreset == nullptr) {
    // Ends before any control exists. OnByFrequency and OnOK use the pointer unchecked and rely on
    // this.
    EndDialog(IDCANCEL);
    return FALSE;
  }
  CRadioFramedDlg::OnInitDialog();
  SetWindowText(CVemoSkins::GetString(159));
  m_bChinese = CVemoSkins::GetLanguage() == VEMO_LANG_CHINESE;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_label.Create(CVemoSkins::GetString(161), child | SS_LEFT, CRect(20, 60, 110, 100), this, kIdLabel);
  m_edit.Create(child | WS_BORDER | ES_AUTOHSCROLL, CRect(120, 60, 490, 100), this, kIdEdit);
  m_edit.SetWindowText(m_pPreset->name.c_str());
  for (CWnd* control : {static_cast<CWnd*>(&m_label), static_cast<CWnd*>(&m_edit)}) UseFont(*control);
  // Without WS_VISIBLE the controls exist but stay hidden, so the code that fills, reads or
  // enables them needs no case for the language.
  const DWORD choice = m_bChinese ? child : WS_CHILD;
  m_regions.Create(choice | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(35, 150, 175, 350), this, kIdRegions);
  m_kinds.Create(choice | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(203, 150, 343, 350), this, kIdKinds);
  for (const wchar_t* text : kStationRegions) m_regions.AddString(text);
  for (const wchar_t* text : kStationKinds) m_kinds.AddString(text);
  for (std::size_t i = 0; i < m_suffixes.size(); ++i) {
    const int y = 150 + 40 * static_cast<int>(i);
    // WS_GROUP on the first button alone makes the five one group, in which checking one clears
    // the others. None is checked at the start.
    m_suffixes[i].Create(kStationSuffixes[i], choice | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                         CRect(360, y, 480, y + 35), this, kIdSuffixes[i]);
  }
  // The frame goes under the lists and buttons it groups.
  m_group.Create(L"", choice | BS_GROUPBOX, CRect(20, 115, 494, 365), this, kIdGroup);
  ::SetWindowPos(m_group.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (CWnd* control : {static_cast<CWnd*>(&m_regions), static_cast<CWnd*>(&m_kinds), static_cast<CWnd*>(&m_group)}) {
    UseFont(*control);
  }
  for (CButton& b : m_suffixes) UseFont(b);
  // With the lists, the buttons stand in a column on the right; without them, in a row below the
  // field.
  if (m_bChinese) {
    MakeButton(m_btnOk, CVemoSkins::GetString(104), CRect(510, 60, 660, 105), IDOK);
    MakeButton(m_btnCancel, CVemoSkins::GetString(112), CRect(510, 115, 660, 160), IDCANCEL);
    MakeButton(m_btnFrequency, CVemoSkins::GetString(160), CRect(510, 170, 660, 215), kIdFrequency);
    MakeButton(m_btnKeyboard, CVemoSkins::GetString(162), CRect(510, 225, 660, 270), kIdKeyboard);
  } else {
    MakeButton(m_btnKeyboard, CVemoSkins::GetString(162), CRect(120, 115, 232, 160), kIdKeyboard);
    MakeButton(m_btnFrequency, CVemoSkins::GetString(160), CRect(242, 115, 442, 160), kIdFrequency);
    MakeButton(m_btnCancel, CVemoSkins::GetString(112), CRect(452, 115, 552, 160), IDCANCEL);
    MakeButton(m_btnOk, CVemoSkins::GetString(104), CRect(562, 115, 662, 160), IDOK);
  }
  return TRUE;
}

int CStationNameDlg::Suffix() const {
  for (std::size_t i = 0; i < m_suffixes.size(); ++i) {
    if (m_suffixes[i].GetCheck() == BST_CHECKED) return static_cast<int>(i);
  }
  return -1;
}

// Runs on every list or suffix choice and replaces the whole field, including typed text. A list
// without a selection reports -1, which adds nothing.
void CStationNameDlg::OnCompose() {
  m_edit.SetWindowText(ComposeStationName(m_regions.GetCurSel(), m_kinds.GetCurSel(), Suffix()).c_str());
}

void CStationNameDlg::OnByFrequency() { m_edit.SetWindowText(CRadioTuner::DefaultName(*m_pPreset).c_str()); }

// Used by OnKeyboard to block the choices during typing, since a tap on one would overwrite the
// text.
void CStationNameDlg::EnableChoices(bool enable) {
  m_regions.EnableWindow(enable);
  m_kinds.EnableWindow(enable);
  for (CButton& b : m_suffixes) b.EnableWindow(enable);
}

void CStationNameDlg::OnKeyboard() {
  // Asks the keyboard for its state instead of keeping a flag, so the toggle follows what is
  // really shown. The button's label changes with it: string 162 while hidden, 163 while shown.
  if (SipGetState() != 0) {
    SipHideIM();
    m_btnKeyboard.SetWindowText(CVemoSkins::GetString(162));
    EnableChoices(true);
  } else {
    SipShowCorrectIM(CVemoSkins::GetLanguage());
    m_btnKeyboard.SetWindowText(CVemoSkins::GetString(163));
    // Keys from the on-screen keyboard go to the focused window, so the field must have the focus.
    m_edit.SetFocus();
    EnableChoices(false);
  }
  m_btnKeyboard.Invalidate(FALSE);
}

void CStationNameDlg::OnOK() {
  CString typed;
  m_edit.GetWindowText(typed);
  const std::wstring name = CleanStationName(std::wstring(typed.GetString()));
  // An empty or all-space field counts as cancelling: the preset keeps its old name.
  if (name.empty()) {
    EndDialog(IDCANCEL);
    return;
  }
  m_pPreset->name = name;
  // Set on every accepted OK, even if the text was left as it was.
  m_pPreset->userNamed = 1;
  EndDialog(IDOK);
}
