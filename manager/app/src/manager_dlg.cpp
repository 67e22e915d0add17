/*
 * Runs the home screen: it composes the picture, starts the unit's services in stages and passes
 * window messages on to the parts that act on them. OnInitDialog builds the surfaces, fonts and
 * buttons; the first OnPaint posts WM_BOOT_START, and two timers then lead through LateStart to
 * RestoreAppStatus. Command codes go to the router, menu and button functions to the launcher.
 * Work that may wait in a modal loop is posted to this window, so that no caller's object is still
 * on the stack. OnDestroy takes the services down again.
 */
#include "manager_dlg.h"

#include <controls/message_box.h>
#include <core/vemocore.h>
#include <gui/draw.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <sound/sound.h>
#include <util/sip.h>
#include <win/dbt.h>
#include <win/input.h>

#include "manager/app/app_status.h"

#include <array>
#include <cstdio>
#include <utility>

using namespace vemo::manager;

namespace {

// OnHotKey looks a pressed key up here by id and posts its code as WM_MCU_EVENT, so a hot key
// takes the same route as a code from the MCU. The ids must differ from each other, and OnDestroy
// unregisters by the same table.
constexpr std::array<HotKey, 5> kHotKeys{{
    {2006, MOD_CONTROL | MOD_SHIFT, VK_F2, CORE_CMD_NAV},
    {2007, MOD_CONTROL | MOD_SHIFT, VK_F4, CORE_CMD_PLAY},
    {2008, MOD_CONTROL | MOD_SHIFT, VK_F8, CORE_CMD_NEXT},
    {2009, MOD_CONTROL | MOD_SHIFT, VK_F5, CORE_CMD_PREV},
    {2010, 0, VK_HOME, CORE_CMD_MENU},
}};

// "R", the MCU's version request.
constexpr DWORD kVersionRequestCode = 103;
// "GA2": mix the unit's own sound over the source.
constexpr DWORD kMixOnCode = 187;

// The link gets plain pointers and does not own these objects, so both must outlive it; core_ and
// params_ are declared before link_ in the class for that reason.
vemo::mcu::McuLinkParts LinkParts(vemo::mcu::ICoreFacade& core, vemo::mcu::IParamStore& params) {
  vemo::mcu::McuLinkParts parts;
  parts.core = &core;
  parts.params = &params;
  return parts;
}

CProgramTable LoadPrograms(const std::wstring& homePath) {
  CProgramTable programs;
  programs.LoadFile(homePath);
  return programs;
}

}  // namespace

// Members are built in the order of their declaration, not of this list. homePath_ has to come
// first because LoadPrograms reads it after the argument has been moved away, and the launcher and
// the router are handed the parts declared above them. Moving a declaration in the header can
// therefore break this constructor.
CManagerDlg::CManagerDlg(std::wstring homePath)
    : CDialog(kManagerDialogId),
      homePath_(std::move(homePath)),
      host_(*this),
      link_(LinkParts(core_, params_)),
      sources_(core_, host_, link_),
      launcher_({core_, host_, system_, sources_, link_}, LoadPrograms(homePath_), homePath_),
      router_({core_, host_, sources_, link_, params_, launcher_}) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

CManagerDlg::~CManagerDlg() = default;

// The map is built once, on first use, and names the CDialog map as its parent. The registered
// navigation message is not in it, since its number is known only at run time; PreTranslateMessage
// catches it.
const CMessageMap& CManagerDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CManagerDlg::OnPaint>(),
                                   On::EraseBkgnd<&CManagerDlg::OnEraseBkgnd>(),
                                   On::LButtonDown<&CManagerDlg::OnLButtonDown>(),
                                   On::LButtonUp<&CManagerDlg::OnLButtonUp>(),
                                   On::Timer<&CManagerDlg::OnTimer>(),
                                   On::Destroy<&CManagerDlg::OnDestroy>(),
                                   On::Message<&CManagerDlg::OnCoreCommand>(WM_CORE_COMMAND),
                                   On::Message<&CManagerDlg::OnMcuEvent>(WM_MCU_EVENT),
                                   On::Message<&CManagerDlg::OnMcuSound>(WM_MCU_SOUND),
                                   On::Message<&CManagerDlg::OnCloseMenu>(WM_CLOSE_MENU),
                                   On::Message<&CManagerDlg::OnHotKey>(WM_HOTKEY),
                                   On::Message<&CManagerDlg::OnDeviceChange>(WM_DEVICECHANGE),
                                   On::Message<&CManagerDlg::OnShowBrowser>(WM_SHOW_BROWSER),
                                   On::Message<&CManagerDlg::OnRunFunction>(WM_RUN_FUNCTION),
                                   On::Message<&CManagerDlg::OnBootStart>(WM_BOOT_START),
                                   On::Message<&CManagerDlg::OnSourceRetry>(WM_SOURCE_RETRY),
                               }};
  return map;
}

BOOL CManagerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(kManagerTitle);
  CVemoCore::SetAppMainWnd(APP_ID_MANAGER, m_hWnd);
  // RegisterWindowMessage returns 0 when it fails, and PreTranslateMessage then skips the
  // comparison, because 0 is a valid message number (WM_NULL).
  naviAudioStart_ = RegisterWindowMessage(L"WM_NAVI_AUDIO_START");

  CClientDC dc(this);
  // The surface comes before the calendar and the buttons, which are both given its DC.
  screen_.Create(&dc, kScreenWidth, kScreenHeight);
  scratch_.Create(&dc);
  calendar_.Create(this, vemo::calendar::kPanelX, vemo::calendar::kPanelY, screen_.GetDC());

  // Fonts and buttons must exist before DrawHome composes the screen.
  CreateFonts();
  CreateHomeButtons();
  RegisterHotKeys();
  DrawHome();

  link_.SetNotifyWindow(&host_);
  // Volumes mounted now get their entries before any program looks for its disk; a mount table
  // that cannot be read leaves the unit without removable disks.
  diskWatcher_ = std::make_unique<vemo::DiskWatcher>();
  if (!diskWatcher_->Start()) system_.Log("Manager: the disk watcher could not read the mount table");

  // The phone and the MCU link start once the home screen is up (see OnPaint).
  SetWindowPos(nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
  // The callback may post an exit request at once if a signal came early. By now the window is set
  // up, and the request waits in the queue until the message loop takes it.
  if (created_) created_(m_hWnd);
  // FALSE tells the dialog code not to set a default keyboard focus.
  return FALSE;
}

void CManagerDlg::CreateFonts() {
  font_.CreateFont(40, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  chineseFont_.CreateFont(46, 0, 0, 0, 400, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"Arial");
  versionFont_.CreateFont(18, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
}

// Both Chinese languages use the larger GB2312 font, and the temperature line follows the same
// choice.
CFont& CManagerDlg::ButtonFont() {
  const int language = CVemoSkins::GetLanguage();
  return language == VEMO_LANG_CHINESE || language == VEMO_LANG_CHINESE_TRADITIONAL ? chineseFont_ : font_;
}

void CManagerDlg::CreateHomeButtons() {
  // Button n gets id 1002 + n, so the fourth (n = 3) is 1005. MoveFocus does its arithmetic on
  // these ids, and the order of the records is therefore also the order of the grid.
  for (UINT n = 0; n < vemo::home::kHomeRecords.size(); ++n) buttons_.AddId(kFirstHomeId + n);
  buttons_.CreateButtons(m_hWnd, vemo::home::kHomeRects.data(), static_cast<int>(vemo::home::kHomeRects.size()));
  buttons_.SetStyle(vemo::home::kHomeStyle);
  buttons_.SetBkDC(screen_.GetDC());
}

void CManagerDlg::RegisterHotKeys() {
  // The result is not checked: a key that cannot be registered simply sends no WM_HOTKEY.
  for (const HotKey& key : kHotKeys) RegisterHotKey(m_hWnd, key.id, key.modifiers, key.vk);
}

// ---- painting -------------------------------------------------------------------------------------

void CManagerDlg::OnPaint() {
  // The layers go from back to front: the prepared surface, the calendar, the buttons, the
  // temperature. The temperature is drawn only on the window and never into screen_, so each blit
  // wipes the old reading before the new one is written.
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kScreenWidth, kScreenHeight, screen_.GetDC(), 0, 0, SRCCOPY);
  calendar_.Paint(&dc);
  buttons_.Draw(&dc);
  DrawTemperature(dc);
  // Later paints skip this block, so the line is printed and the start-up posted only once in the
  // life of the window. The flush matters when standard output is a pipe, where the line would
  // otherwise stay in the buffer.
  if (!homePainted_) {
    homePainted_ = true;
    std::printf("%s\n", kHomePaintedLine);
    std::fflush(stdout);
    // Starting the phone waits for it to register; the driver sees the home screen first.
    PostMessage(WM_BOOT_START, 0, 0);
  }
}

// OnPaint covers the whole client area, so erasing first would only cause flicker.
BOOL CManagerDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CManagerDlg::DrawTemperature(CDC& dc) {
  // The low byte holds the degrees plus 48, and 0 means there is nothing to show: 73 is drawn as
  // 25 and 43 as -5.
  const int low = static_cast<int>(router_.OutsideTemperature() & 0xFF);
  if (low == 0) return;
  const bool chinese = CVemoSkins::GetLanguage() == VEMO_LANG_CHINESE;
  wchar_t text[32];
  std::swprintf(text, std::size(text), chinese ? L"%d \u2103" : L"%d C", low - 48);
  CRect rect(kTemperatureRect);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(CVemoSkins::GetSkinInfo()->crInfoText);
  CFont* old = dc.SelectObject(&ButtonFont());
  dc.DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The previous font goes back in, because a font should not stay selected in a DC that is about
  // to be released.
  dc.SelectObject(old);
}

void CManagerDlg::RedrawTemperature() {
  // Only this rectangle is marked; the next OnPaint restores the background there and draws the
  // current value.
  const RECT rect = kTemperatureRect;
  InvalidateRect(&rect, FALSE);
}

// ---- timers and start-up --------------------------------------------------------------------------

void CManagerDlg::OnTimer(UINT_PTR id) {
  // The window's own timers are tested first. Other ids go to the router, and the launcher sees
  // only those for which the router returns false.
  const UINT timer = static_cast<UINT>(id);
  if (timer == kLateStartTimer) {
    LateStart();
  } else if (timer == kRestoreTimer) {
    RestoreAppStatus();
  } else if (timer == vemo::calendar::kCalendarTimerId) {
    calendar_.OnTick();
  } else if (timer == vemo::mcu::CSourceManager::kVideoTimer) {
    sources_.OnVideoTimeout();
  } else if (!router_.OnTimer(timer)) {
    launcher_.OnTimer(timer);
  }
}

// The start-up after the first paint: the phone (hidden), 100 ms later the MCU link and its "R",
// 2 s after that the programs to restore.
LRESULT CManagerDlg::OnBootStart(WPARAM, LPARAM) {
  launcher_.RunApplication(APP_ID_TELEPHONE, std::nullopt, 0);
  CWnd::SetTimer(kLateStartTimer, kLateStartMs);
  return 0;
}

void CManagerDlg::LateStart() {
  // Window timers repeat until they are killed, so without this the late start would run again
  // every 100 ms.
  CWnd::KillTimer(kLateStartTimer);
  // A port that does not open leaves the unit without MCU events; the restore still runs.
  if (link_.OpenMcuPort("COM2:") == 0) link_.SendMcuCode(kVersionRequestCode);
  ResetFocus();
  CWnd::SetTimer(kRestoreTimer, kRestoreMs);
  launcher_.SetNaviVoiceProcess();
}

void CManagerDlg::RestoreAppStatus() {
  // Killed first for the same reason: the restore must run once.
  CWnd::KillTimer(kRestoreTimer);
  if (const auto flags = TakeAppStatus(AppStatusPath())) {
    // The codes are posted rather than handled here, so each arrives as its own message through
    // OnMcuEvent, in the order RestoreCodes gave.
    for (const DWORD code : RestoreCodes(*flags)) PostMessage(WM_MCU_EVENT, code, 0);
  }
  // Set with or without a saved status. Until this point OnDeviceEvent returns at once, so devices
  // reported during the start-up make no sound.
  deviceSounds_ = true;
}

void CManagerDlg::SaveAppStatus() {
  // The qualified name is needed: inside the class the plain name would find this method and not
  // the free function.
  vemo::manager::SaveAppStatus(core_, launcher_, sources_.VideoSource(), AppStatusPath());
}

// ---- the two streams of codes ---------------------------------------------------------------------

LRESULT CManagerDlg::OnCoreCommand(WPARAM wparam, LPARAM lparam) {
  // The router's result goes back to the sender, unlike in OnMcuEvent, which returns 0 for every
  // code.
  return router_.OnCoreCommand(static_cast<DWORD>(wparam), lparam);
}

LRESULT CManagerDlg::OnMcuEvent(WPARAM wparam, LPARAM) {
  router_.OnMcuEvent(static_cast<DWORD>(wparam));
  return 0;
}

LRESULT CManagerDlg::OnMcuSound(WPARAM wparam, LPARAM) {
  launcher_.OnSoundEvent(static_cast<vemo::mcu::McuSoundEvent>(wparam));
  return 0;
}

LRESULT CManagerDlg::OnHotKey(WPARAM wparam, LPARAM) {
  for (const HotKey& key : kHotKeys) {
    if (key.id == static_cast<int>(wparam)) PostMessage(WM_MCU_EVENT, key.code, 0);
  }
  return 0;
}

BOOL CManagerDlg::OnCommand(WPARAM wparam, LPARAM lparam) {
  const UINT id = LOWORD(wparam);
  // A zero lparam means the command does not come from a control window. The range reaches past
  // the six home ids up to 1013; an id in it without a function is still treated as handled.
  if (lparam == 0 && id >= kFirstHomeId && id <= kLastCommandId) {
    const int function = buttons_.GetFunction(id);
    if (function >= 0) launcher_.RunFunction(function);
    return TRUE;
  }
  return CDialog::OnCommand(wparam, lparam);
}

void CManagerDlg::OnLButtonDown(UINT, CPoint point) { buttons_.OnLButtonDown(point); }
void CManagerDlg::OnLButtonUp(UINT, CPoint point) { buttons_.OnLButtonUp(point); }

// ---- keys -----------------------------------------------------------------------------------------

BOOL CManagerDlg::PreTranslateMessage(MSG* msg) {
  // This test comes before the others, so the message is consumed whichever window of this thread
  // it was sent to.
  if (naviAudioStart_ != 0 && msg->message == naviAudioStart_) {
    launcher_.BeginNaviVoice();
    return TRUE;
  }
  // The touch that wakes a dark display is swallowed here, so it cannot press a button the driver
  // could not see.
  if (msg->message == WM_LBUTTONDOWN && sources_.DisplayMarkedOff()) {
    sources_.WakeDisplay();
    return TRUE;
  }
  // Only keys aimed at the home window itself are taken; those for another window keep their
  // normal handling.
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
    const UINT key = static_cast<UINT>(msg->wParam);
    if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) return MoveFocus(key) ? TRUE : FALSE;
    // Enter is consumed whenever a focus id is set, even if no button is found for it.
    if (key == VK_RETURN && focusId_ != 0) {
      if (CImageButton* button = buttons_.FindById(focusId_)) button->OnKeyDown(key);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// A hidden button counts as absent, which keeps the focus away from the home buttons during
// standby.
bool CManagerDlg::HomeIdExists(UINT id) {
  const CImageButton* button = buttons_.FindById(id);
  return button != nullptr && button->IsVisible() && button->GetId() == id;
}

// A two-column grid of six ids that wraps around: the first of the two candidates that exists.
bool CManagerDlg::MoveFocus(UINT key) {
  if (standby_) return false;
  // With no focus yet, the first arrow key only selects the first button, whatever its direction.
  if (focusId_ == 0) {
    SetFocusId(kFirstHomeId);
    return true;
  }
  const int id = static_cast<int>(focusId_);
  int first = id, second = id;
  switch (key) {
    // The first candidate is the neighbour, the second the wrapped position. Left from 1002 tries
    // 1001, which is out of range, then 1007; Up from 1003 tries 1001, then 1007, the bottom of
    // the same column.
    case VK_LEFT: first = id - 1, second = id + 5; break;
    case VK_UP: first = id - 2, second = id + 4; break;
    case VK_RIGHT: first = id + 1, second = id - 5; break;
    case VK_DOWN: first = id + 2, second = id - 4; break;
    default: return false;
  }
  for (const int candidate : {first, second}) {
    if (candidate >= static_cast<int>(kFirstHomeId) && candidate <= static_cast<int>(kLastHomeId) &&
        HomeIdExists(static_cast<UINT>(candidate))) {
      SetFocusId(static_cast<UINT>(candidate));
      return true;
    }
  }
  // With neither candidate available the focus stays, but the key still counts as used. Left from
  // 1005 with 1004 hidden tries 1004 and 1010, and nothing moves.
  return true;
}

void CManagerDlg::SetFocusId(UINT id) {
  // The old id may be 0, for which the null checks below allow. If both ids are equal the flag is
  // cleared and then set again, so the button keeps its focus. The faces are updated only after
  // both flags have their new values.
  const UINT old = std::exchange(focusId_, id);
  if (CImageButton* button = buttons_.FindById(old)) button->SetFocus(false);
  if (CImageButton* button = buttons_.FindById(focusId_)) button->SetFocus(true);
  UpdateFace(old);
  UpdateFace(focusId_);
  Invalidate(FALSE);
}

void CManagerDlg::ResetFocus() {
  CloseFileBrowser();
  HideMouse();
  // An open menu screen lies over the home window, so it is the one brought to the front.
  if (menu_) {
    menu_->SetForegroundWindow();
  } else {
    SetForegroundWindow();
  }
  // An existing focus is kept; the first button is chosen only when there is none and it is
  // visible.
  if (focusId_ == 0 && HomeIdExists(kFirstHomeId)) SetFocusId(kFirstHomeId);
}

// ---- standby, menu, browser, boxes ----------------------------------------------------------------

void CManagerDlg::SetStandby(bool on) {
  calibration_.Stop();
  // Buttons are hidden and standby_ is set before ResetFocus below, whose visibility test then
  // fails, so entering standby gives no button the focus.
  for (int n = 0; n < buttons_.GetCount(); ++n) {
    if (CImageButton* button = buttons_.GetAt(n)) button->SetVisible(!on);
  }
  standby_ = on;
  if (on) {
    sources_.WakeDisplay();
    ResetFocus();
    ShowMainWindow();
    CloseMenuScreen();
    launcher_.CloseNavigation();
    core_.EndApp(APP_ID_EMULATOR);
    core_.EndApp(APP_ID_GAME_32);
    // The phone is only hidden, while navigation, the emulator and the game are closed.
    core_.SendAppMsg(APP_ID_TELEPHONE, 0, CORE_CMD_HIDE);
  }
  DrawHome();
}

void CManagerDlg::OpenMenuScreen() {
  // A menu that is already open is replaced, so there is at most one. If Create fails the object
  // is dropped, and a non-null menu_ keeps meaning that the window exists.
  CloseMenuScreen();
  menu_ = std::make_unique<CMenuDlg>(this, host_);
  if (!menu_->Create()) menu_.reset();
}

void CManagerDlg::CloseMenuScreen() {
  if (!menu_) return;
  // Ownership leaves menu_ before the window is destroyed, so a nested call during the destruction
  // finds menu_ empty and returns. The object itself is deleted when this function ends.
  std::unique_ptr<CMenuDlg> menu = std::move(menu_);
  menu->DestroyWindow();
}

LRESULT CManagerDlg::OnCloseMenu(WPARAM, LPARAM) {
  CloseMenuScreen();
  return 0;
}

void CManagerDlg::ShowMainWindow() {
  ShowWindow(SW_SHOW);
  BringWindowToTop();
  SetForegroundWindow();
}

void CManagerDlg::CloseFileBrowser() { CFileSystem::ShowBrowserDlg(BROWSER_CLOSE); }

// The browser runs modally. It is opened from the main window's own message, not from inside the
// caller: a Home key while it is open closes the menu screen, which must not be on the stack then.
void CManagerDlg::ShowBrowser(BrowserPage page) {
  PostMessage(WM_SHOW_BROWSER, page == BrowserPage::Audio ? BROWSER_AUDIO : BROWSER_VIDEO, 0);
}

LRESULT CManagerDlg::OnShowBrowser(WPARAM wparam, LPARAM) {
  CFileSystem::ShowBrowserDlg(static_cast<DWORD>(wparam));
  return 0;
}

// File's information box: it waits until Cancel or for 3 s.
void CManagerDlg::ShowInfoBox(const std::wstring& title, const std::wstring& text) {
  CFileSystem::ShowInfoDlg(title.c_str(), text.c_str());
}

// A menu button's function may show a box or the browser and wait there; while it waits the menu
// screen can be closed and deleted, so the function runs from the main window's queue instead.
void CManagerDlg::PostRunFunction(int function) { PostMessage(WM_RUN_FUNCTION, static_cast<WPARAM>(function), 0); }

// The launcher's result becomes the result of the message; since PostRunFunction posts it, nobody
// waits for that value.
LRESULT CManagerDlg::OnRunFunction(WPARAM wparam, LPARAM) { return launcher_.RunFunction(static_cast<int>(wparam)); }

LRESULT CManagerDlg::OnSourceRetry(WPARAM wparam, LPARAM) {
  return sources_.SelectMediaSource(static_cast<int>(wparam));
}

// An open browser or box runs its own loop inside the home screen's; it is closed so that the end
// is not held up behind it.
void CManagerDlg::EndManager() {
  CloseFileBrowser();
  EndDialog(IDOK);
}

void CManagerDlg::RefreshCalendar() { calendar_.Recompute(); }

// The panel takes the 24-hour flag together with the time (bits 16..23 of the clock code).
void CManagerDlg::SetCalendar24Hour(int flag) { clock24Flag_ = flag & 0xFF; }

void CManagerDlg::SetLocalTimeOfDay(int hour, int minute) {
  // One value carries the flag in bits 16 to 23, the hour in bits 8 to 15 and the minute in bits 0
  // to 7. With the flag at 1, 14:30 becomes 0x010E1E. A changed flag reaches the panel with the
  // next time set here.
  calendar_.SetClock(static_cast<DWORD>(clock24Flag_) << 16 | static_cast<DWORD>(hour & 0xFF) << 8 |
                     static_cast<DWORD>(minute & 0xFF));
}

// ---- devices --------------------------------------------------------------------------------------

LRESULT CManagerDlg::OnDeviceChange(WPARAM wparam, LPARAM lparam) {
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lparam);
  // Events without a record are acknowledged and otherwise ignored, as lparam then has no header
  // to read.
  if (header == nullptr || !DeviceEventHasRecord(wparam)) return TRUE;
  const std::wstring_view port = vemo::win::PortName(header);
  // Of the events that carry a record, each one other than DBT_DEVICEARRIVAL is treated as a
  // departure.
  OnDeviceEvent(wparam == DBT_DEVICEARRIVAL, header->dbch_devicetype == DBT_DEVTYP_PORT, std::wstring(port));
  return TRUE;
}

std::optional<int> CManagerDlg::StorageCardDiskNumber() const {
  // The watcher exists only from OnInitDialog on; before that there is no number to give.
  if (!diskWatcher_) return std::nullopt;
  return diskWatcher_->DiskNumberOf(L"\\Storage Card");
}

void CManagerDlg::OnDeviceEvent(bool arrival, bool portDevice, const std::wstring& diskName) {
  if (!deviceSounds_) return;
  // The mixing code goes out before the tone starts, so that the sound is not lost under the
  // running source.
  link_.SendMcuCode(kMixOnCode);
  const std::wstring path = homePath_ + L"\\" + (arrival ? kPluginSound : kPlugoutSound) + L".wav";
  if (PlayTone(path.c_str(), 0) == 0) launcher_.EndNaviVoice();
  // The length test comes first and keeps the three index reads in range. "DSK1:" and "dsk1:"
  // pass, "COM2:" and "DS" do not. Only a port device with such a name makes the audio player hear
  // of changed disks.
  const bool disk = diskName.size() >= 3 && (diskName[0] == L'D' || diskName[0] == L'd') &&
                    (diskName[1] == L'S' || diskName[1] == L's') && (diskName[2] == L'K' || diskName[2] == L'k');
  if (portDevice && disk) core_.SendAppMsg(APP_ID_AUDIO_PLAYER, 0, CORE_CMD_DISKS_CHANGED);
}

// ---- the end --------------------------------------------------------------------------------------

void CManagerDlg::OnDestroy() {
  // The MCU link is closed first, ahead of the parts its events act on. The hot keys need a valid
  // m_hWnd, so they are released before the base class finishes the destruction.
  link_.CloseMcuLink();
  fileSystem_.EndMonitor();
  CloseFileBrowser();
  CloseMenuScreen();
  for (const HotKey& key : kHotKeys) UnregisterHotKey(m_hWnd, key.id);
  launcher_.EndAllApps();
  // The pointer is still null if the window goes away before OnInitDialog has created the watcher.
  if (diskWatcher_) diskWatcher_->Stop();
  CDialog::OnDestroy();
}
