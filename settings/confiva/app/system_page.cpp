/*
 * Builds the system page, shows device information and turns its buttons and lists into actions.
 * OnInitDialog reads the texts once and creates the controls; LoadSkin must follow, as it gives
 * them the skin's colours and is what first fills the skin list. Skin and language choices go to
 * CVemoSkins and are then saved through the host, while the navigation program's path is kept in
 * its own ini file. Outside tools are raised by window title if they already run and started
 * otherwise.
 */
#include "system_page.h"

#include <base/strings.h>
#include <confiva/audio_settings.h>
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <ipc/process.h>
#include <skins/vemo_skins.h>
#include <sys/kernel_io.h>
#include <util/register.h>
#include <win/window.h>

#include "box_rect.h"
#include "layout.h"

namespace layout = vemo::confiva::layout;

namespace {

constexpr layout::Box kSystemLabelBoxes[3] = {{20, 5, 350, 40}, {20, 130, 350, 165}, {20, 220, 500, 255}};
constexpr int kSystemLabelTexts[3] = {358, 359, 386};
// Programs only, one of them.
constexpr DWORD kOpenProgramFlags = 0x44000020;

// Starts a program from its device path with an argv of its own name; never through a shell.
bool StartProgram(const std::wstring& path) {
  std::wstring commandLine;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcess(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &started)) {
    return false;
  }
  // Closing the handles does not end the program; it only gives up this process's hold on it.
  // Nothing here waits for it to finish.
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

// Compares the whole title, whatever the window class. A true result means the program is already
// running and need not be started.
bool RaiseWindow(const wchar_t* title) {
  HWND window = FindWindow(nullptr, title);
  if (window == nullptr) return false;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  return true;
}

// The open dialog's callback is a plain function: the chosen path comes back through this slot,
// set only while the dialog runs on this thread.
thread_local std::wstring* t_chosenPath = nullptr;

// Copies the path, since the dialog's buffer need not outlive the call. A null path leaves the
// slot's text as it was.
int OnPathChosen(const wchar_t* path) {
  if (t_chosenPath != nullptr && path != nullptr) *t_chosenPath = path;
  return 1;
}

}  // namespace

CSystemPage::CSystemPage(vemo::confiva::IConfivaHost& host) : CConfivaPage(134), host_(host) {}

CSystemPage::~CSystemPage() = default;

const CMessageMap& CSystemPage::GetThisMessageMap() {
  static const CMessageMap map{&CConfivaPage::GetThisMessageMap(),
                               {
                                   On::Command<&CSystemPage::OnUpgrade>(layout::kIdUpgrade),
                                   On::Command<&CSystemPage::OnCalibrate>(layout::kIdCalibrate),
                                   On::Command<&CSystemPage::OnBrowse>(layout::kIdBrowse),
                                   On::Command<&CSystemPage::OnTrace>(layout::kIdTrace),
                                   On::Command<&CSystemPage::OnSerialDebug>(layout::kIdSerialDebug),
                                   On::Command<&CSystemPage::OnSkinChanged>(layout::kIdSkinList, CBN_SELCHANGE),
                                   On::Command<&CSystemPage::OnLanguageChanged>(layout::kIdLanguageList, CBN_SELCHANGE),
                               }};
  return map;
}

// Reading at start and writing after a browse both take the path from here, so they use the same
// file.
std::wstring CSystemPage::NavigatorIniPath() const {
  wchar_t path[MAX_PATH] = {};
  CVemoCore::GetPath(path, L"Navigator.ini", 1);
  return path;
}

BOOL CSystemPage::OnInitDialog() {
  CConfivaPage::OnInitDialog();
  // Created first: the labels, lists and buttons below are all given a pointer to this font.
  m_Font.CreateFont(32, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
  for (int i = 0; i < 3; ++i) {
    CRect rect = RectOf(kSystemLabelBoxes[i]);
    m_Labels[i].Init(m_hWnd, &rect, nullptr, RGB(255, 255, 255), &m_Font);
    m_Labels[i].SetText(CVemoSkins::GetString(kSystemLabelTexts[i]));
  }
  m_strMcu = L"MCU:" + host_.GetStrParam(L"mcu_version", vemo::confiva::kMcuVersionChars);

  std::array<std::uint8_t, 16> id{};
  KernelIoControl(IOCTL_HAL_GET_DEVICE_ID, nullptr, 0, id.data(), static_cast<DWORD>(id.size()), nullptr);
  m_strSerial = vemo::confiva::SerialLine(id);

  // The default stands unless the ini file yields a path.
  m_strNavigator = vemo::confiva::kDefaultNavigatorPath;
  if (auto path = vemo::confiva::ReadNavigatorIni(NavigatorIniPath())) m_strNavigator = *path;

  wchar_t version[CRegister::kMaxValue] = {};
  // If the value cannot be read the line stays empty, without even its "OS:" prefix.
  if (CRegister::GetString(HKEY_LOCAL_MACHINE, L"Ident", L"Version", version)) {
    m_strOs = std::wstring(L"OS:") + version;
  }

  m_LanguageList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, RectOf(layout::kLanguageList), this,
                        layout::kIdLanguageList);
  m_LanguageList.SetFont(&m_Font);
  m_SkinList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, RectOf(layout::kSkinList), this,
                    layout::kIdSkinList);
  m_SkinList.SetFont(&m_Font);
  // Only the language list is filled here; the skin names wait for LoadSkin.
  FillLanguageList();

  // Makes each button 200 by 60 from its top left corner. A text id of 0 means no caption, and the
  // colours hold only until LoadSkin replaces them.
  const auto place = [this](CCoolButton& button, int textId, int x, int y, UINT id, bool visible) {
    button.Create(textId ? CVemoSkins::GetString(textId) : L"", WS_CHILD | (visible ? WS_VISIBLE : 0),
                  CRect(x, y, x + 200, y + 60), this, id);
    button.SetCBStyle(CBSTYLE_3DBORDER);
    button.SetBkColor(layout::kButtonBackground);
    button.SetTextColor(RGB(255, 255, 255));
    button.SetFont(&m_Font);
  };
  place(m_btnUpgrade, 356, 500, 10, layout::kIdUpgrade, true);
  place(m_btnCalibrate, 369, 500, 90, layout::kIdCalibrate, true);
  // Without WS_VISIBLE the button exists, with its id and place, but is not shown.
  place(m_btnSerial, 0, 500, 170, layout::kIdSerialDebug, false);
  place(m_btnBrowse, 387, 500, 253, layout::kIdBrowse, true);
  place(m_btnTrace, 357, 500, 330, layout::kIdTrace, false);
  // FALSE tells the dialog manager not to give the focus to a control itself.
  return FALSE;
}

// Empties the list first because it is filled again after each language change. Each row carries
// its language as item data, so the handler does not depend on the order of the rows.
void CSystemPage::FillLanguageList() {
  m_LanguageList.ResetContent();
  for (const auto& entry : vemo::confiva::kLanguageEntries) {
    const int at = m_LanguageList.AddString(CVemoSkins::GetString(entry.textId));
    m_LanguageList.SetItemData(at, static_cast<DWORD_PTR>(entry.language));
  }
  // Selecting from code sends no CBN_SELCHANGE, so a refill does not call OnLanguageChanged again.
  m_LanguageList.SetCurSel(vemo::confiva::LanguagePosition(CVemoSkins::GetLanguage()));
}

// The host numbers skins from 1 and the list counts rows from 0: the first name comes from
// "skin1_english_name" or "skin1_chinese_name", and a selected_skin of 3 selects row 2. With no
// skin_count the list stays empty.
void CSystemPage::FillSkinList() {
  m_SkinList.ResetContent();
  const int count = host_.GetIntParam(L"skin_count", 0);
  const bool chinese = CVemoSkins::GetLanguage() == 1;
  for (int i = 1; i <= count; ++i) {
    const std::wstring key = L"skin" + std::to_wstring(i) + (chinese ? L"_chinese_name" : L"_english_name");
    m_SkinList.AddString(host_.GetStrParam(key.c_str(), PARAM_TEXT_CHARS - 1).c_str());
  }
  m_SkinList.SetCurSel(host_.GetIntParam(L"selected_skin", 1) - 1);
}

void CSystemPage::OnSkinChanged() {
  const int at = m_SkinList.GetCurSel();
  // GetCurSel gives -1 when no row is selected.
  if (at < 0) return;
  CVemoSkins::SetSkin(at);
  host_.SaveParams();
}

void CSystemPage::OnLanguageChanged() {
  const int at = m_LanguageList.GetCurSel();
  if (at < 0) return;
  // The language is read from the row before FillLanguageList empties the list, and the refill
  // comes after the switch so that the names are fetched under the new language. The page's labels
  // and buttons change only in LoadSkin.
  CVemoSkins::SetLanguage(static_cast<VEMO_LANG>(m_LanguageList.GetItemData(at)));
  FillLanguageList();
  host_.SaveParams();
}

void CSystemPage::OnCalibrate() { host_.SendToManager(CORE_CMD_TOUCH, APP_ID_SETTINGS); }

void CSystemPage::OnTrace() { CVemoCore::SendAppMsg(APP_ID_TRACE_VIEWER, 0, CORE_CMD_SHOW); }

void CSystemPage::OnSerialDebug() {
  // The press counter decides when a press counts; until it answers true, presses do nothing.
  if (!m_SerialPresses.Press()) return;
  if (!RaiseWindow(kSerialDebugTitle)) StartProgram(kSerialDebugProgram);
}

// Tries the likeliest source first and stops at the first that works: an updater already open,
// then Update.exe on the USB disk, then on the storage card. StartProgram's false result, as for a
// missing file, moves it on to the next.
void CSystemPage::OnUpgrade() {
  if (RaiseWindow(kUpgradeTitle)) return;
  for (const wchar_t* path : {L"\\USB Disk\\Update.exe", L"\\Storage Card\\Update.exe"}) {
    if (StartProgram(path)) return;
  }
  // No updater started from either medium, but one holds a .qvc file, so the installed Update.exe
  // is started.
  if (CFileSystem::FindFile(L"\\USB Disk\\*.qvc") || CFileSystem::FindFile(L"\\Storage Card\\*.qvc")) {
    StartProgram(std::wstring(CVemoCore::GetHomePath()) + L"\\Update.exe");
  }
}

void CSystemPage::OnBrowse() {
  // Starts as the current path, so a cancelled dialog, which leaves it alone, looks the same as
  // choosing the same program again: neither writes the ini file nor repaints.
  std::wstring chosen = m_strNavigator;
  t_chosenPath = &chosen;
  CFileSystem::ShowOpenDlg(kOpenProgramFlags, OnPathChosen);
  // Cleared before the local string goes out of scope, or a later callback would write through a
  // dangling pointer.
  t_chosenPath = nullptr;
  if (chosen == m_strNavigator) return;
  m_strNavigator = chosen;
  vemo::confiva::WriteNavigatorIni(NavigatorIniPath(), m_strNavigator);
  Invalidate(FALSE);
}

// Needs the controls to exist and the main dialog's background to be redrawn already, because the
// button colour is sampled from it.
void CSystemPage::LoadSkin() {
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  const COLORREF background = BackgroundPixel(50, 50);
  const std::pair<CCoolButton*, int> buttons[] = {
      {&m_btnUpgrade, 356}, {&m_btnCalibrate, 369}, {&m_btnSerial, 0}, {&m_btnBrowse, 387}, {&m_btnTrace, 357}};
  for (const auto& [button, text] : buttons) {
    button->SetBkColor(background);
    button->SetTextColor(info->crSetupButton);
    // Captions are fetched again as well, since the language may have changed. Buttons with text
    // id 0 keep their empty caption.
    if (text) button->SetWindowText(CVemoSkins::GetString(text));
    button->Invalidate();
  }
  m_crVersion = info->crSetupVersion;
  m_crPath = info->crSetupList;
  for (int i = 0; i < 3; ++i) {
    m_Labels[i].SetTextColor(info->crSetupLabel);
    m_Labels[i].SetText(CVemoSkins::GetString(kSystemLabelTexts[i]));
  }
  // Refilled here because the names depend on the language too.
  FillSkinList();
  Invalidate(FALSE);
}

void CSystemPage::DrawPage(CDC& dc) {
  for (auto& label : m_Labels) label.Draw(&dc);
  CFont* old = dc.SelectObject(&m_Font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crPath);
  CRect path = RectOf(layout::kNavigatorField);
  // DT_PATH_ELLIPSIS shortens a long path in the middle, so the program's name stays readable.
  dc.DrawText(CString(m_strNavigator.c_str()), &path, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_PATH_ELLIPSIS);
  dc.SetTextColor(m_crVersion);
  CRect mcu = RectOf(layout::kMcuLine);
  dc.DrawText(CString(m_strMcu.c_str()), &mcu, DT_LEFT | DT_WORDBREAK);
  CRect os = RectOf(layout::kOsLine);
  dc.DrawText(CString(m_strOs.c_str()), &os, DT_LEFT | DT_WORDBREAK);
  CRect serial = RectOf(layout::kSerialLine);
  dc.DrawText(CString(m_strSerial.c_str()), &serial, DT_LEFT | DT_WORDBREAK);
  // Puts the surface's former font back, so that m_Font is not left selected in a device context
  // when it is deleted.
  dc.SelectObject(old);
}
