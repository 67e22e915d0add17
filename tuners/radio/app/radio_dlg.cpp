// Radio's main dialog: start-up, Manager's codes, the buttons, the tuner's messages and the display.
#include "radio_dlg.h"

#include <core/vemocore.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <sys/clock.h>
#include <tuners/tuner_messages.h>

#include "confirm_dlg.h"
#include "layout.h"
#include "pty_dlg.h"
#include "region_dlg.h"
#include "station_name_dlg.h"

using namespace radio;

const CMessageMap& CRadioDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CRadioDlg::OnPaint>(),
                                   On::EraseBkgnd<&CRadioDlg::OnEraseBkgnd>(),
                                   On::Timer<&CRadioDlg::OnTimer>(),
                                   On::ShowWindow<&CRadioDlg::OnShowWindow>(),
                                   On::Message<&CRadioDlg::OnAppMessage>(WM_CORE_COMMAND),
                                   On::Message<&CRadioDlg::OnRdsGroup>(WM_RDS_GROUP),
                                   On::Message<&CRadioDlg::OnCoolButtonDown>(WM_COOLBUTTON_DOWN),
                                   On::Message<&CRadioDlg::OnTuneChanged>(WM_TUNE_CHANGED),
                                   On::Message<&CRadioDlg::OnTunerReady>(WM_TUNER_READY),
                                   On::Message<&CRadioDlg::OnSeekProgress>(WM_SEEK_PROGRESS),
                                   On::Message<&CRadioDlg::OnAutoStoreDone>(WM_AUTOSTORE_DONE),
                                   On::Message<&CRadioDlg::OnRefreshAll>(WM_REFRESH_ALL),
                                   On::Message<&CRadioDlg::OnPresetClick>(WM_PRESET_CLICK),
                                   On::Message<&CRadioDlg::OnPresetHold>(WM_PRESET_HOLD),
                                   On::Command<&CRadioDlg::OnUp>(kIdUp),
                                   On::Command<&CRadioDlg::OnDown>(kIdDown),
                                   On::Command<&CRadioDlg::OnSeekUp>(kIdSeekUp),
                                   On::Command<&CRadioDlg::OnSeekDown>(kIdSeekDown),
                                   On::CommandRange<&CRadioDlg::OnBand>(kIdFm1, kIdAm),
                                   On::Command<&CRadioDlg::OnScan>(kIdScan),
                                   On::Command<&CRadioDlg::OnSet>(kIdSet),
                                   On::Command<&CRadioDlg::OnPty>(kIdPty),
                                   On::Command<&CRadioDlg::OnTa>(kIdTa),
                                   On::Command<&CRadioDlg::OnAf>(kIdAf),
                                   On::Command<&CRadioDlg::OnMinimize>(kIdMin),
                                   On::Command<&CRadioDlg::OnClose>(kIdClose),
                                   On::Command<&CRadioDlg::OnMenuName>(kMenuName),
                                   On::Command<&CRadioDlg::OnDeletePreset>(kMenuDelete),
                                   On::Command<&CRadioDlg::OnDeleteAll>(kMenuDeleteAll),
                                   On::Command<&CRadioDlg::OnMenuRegion>(kMenuRegion),
                               }};
  return map;
}

// The tuner gets this dialog as its host and calls back through the methods below for commands,
// messages, parameters and waiting.
CRadioDlg::CRadioDlg() : CDialog(102), m_tuner(*this), m_menu(this) {}

CRadioDlg::~CRadioDlg() = default;

// ---- the tuner's host ----------------------------------------------------------------------------

void CRadioDlg::SendCommand(DWORD code) { CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_RADIO, code); }

void CRadioDlg::Notify(UINT message, WPARAM wparam) {
  // The message is posted, not sent, so its handler runs later from the message loop and never
  // inside the tuner's own call. Before the window exists the notice is dropped.
  if (m_hWnd) ::PostMessage(m_hWnd, message, wparam, 0);
}

int CRadioDlg::GetIntParam(const wchar_t* name, int defaultValue) { return CVemoCore::GetIntParam(name, defaultValue); }

void CRadioDlg::SaveIntParam(const wchar_t* name, int value) {
  CVemoCore::SetParam(name, PARAM_INT, &value, sizeof value);
  CVemoCore::SaveParams();
}

// This blocks the calling thread, so on the dialog's thread nothing is painted or handled until it
// returns.
void CRadioDlg::Wait(DWORD milliseconds) { ::Sleep(milliseconds); }

// ---- start ---------------------------------------------------------------------------------------

BOOL CRadioDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"RADO");
  CVemoCore::SetAppMainWnd(APP_ID_RADIO, m_hWnd);
  {
    CClientDC dc(this);
    m_memBackground.Create(&dc, 800, 480);
    m_memScreen.Create(&dc, 800, 480);
  }
  wchar_t path[MAX_PATH];
  CVemoCore::GetPath(path, L"Radio.ini", 0);
  m_tuner.SetFilePath(path);

  // The monitors and buttons are given this DC, so the background surface has to exist before any
  // of them is made.
  CDC* background = m_memBackground.GetDC();
  m_freqMonitor.Create(this, kIdMonitor, kFreqBox.Rect(), background);
  m_tableMonitor.Create(this, kIdTable, kTableBox.Rect(), background);
  m_tableMonitor.SetTextFont(40, 600);
  m_messageMonitor.Create(this, kIdMessage, kMessageBox.Rect(), background);
  m_stationInfo.Create(this, kIdStation, kStationBox.Rect(), background);
  m_fontBand.CreateFont(40, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  CreateButtons();
  m_menu.SetMenuWidth(kMenuWidth);
  m_menu.AddItem(kMenuName, CVemoSkins::GetString(159));
  m_menu.AddItem(kMenuDelete, CVemoSkins::GetString(105));
  m_menu.AddItem(kMenuDeleteAll, CVemoSkins::GetString(171));
  m_menu.AddItem(COOLMENU_SEPARATOR, nullptr);
  m_menu.AddItem(kMenuRegion, CVemoSkins::GetString(172));
  m_menu.Init(kMenuX, kMenuY, this);
  // LoadSkin sets colours, texts and pictures on the monitors, buttons and menu, so it comes after
  // all of them are made.
  LoadSkin();
  // Reading the file and starting the tuner wait for this timer, which can only fire once
  // OnInitDialog has returned and the message loop runs.
  SetTimer(kTimerStart, 100);
  SetTimer(kTimerClock, 30000);

  int background_code = 0;
  // Zero means an ordinary start and 1 a background start without a frequency. A larger value is
  // kept as the pending code, which OnTunerReady passes on.
  CVemoCore::GetParam(L"radio_in_bk", &background_code, sizeof background_code);
  if (background_code != 0) {
    // Started by Manager for radio in the background: the tuner takes the given frequency once it
    // has started, and the window stays out of sight until the user asks for Radio.
    if (background_code > 1) m_tuner.SetPendingCode(static_cast<DWORD>(background_code));
    const int zero = 0;
    // The request is reset once it is read, so that the next start isn't taken for a background
    // one.
    CVemoCore::SetParam(L"radio_in_bk", PARAM_TEMP_INT, &zero, sizeof zero);
    m_bBackground = true;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
  } else {
    SetWindowPos(nullptr, 0, 0, 800, 480, SWP_NOZORDER);
    ShowWindow(SW_SHOW);
  }
  return TRUE;
}

void CRadioDlg::OnShowWindow(BOOL show, UINT) {
  // The dialog's loop shows the window once it is made; a background start takes that back at once.
  if (show && m_bBackground) {
    // The flag is dropped with the first show, so a later ShowFullScreen is not undone.
    m_bBackground = false;
    ShowWindow(SW_HIDE);
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE) & ~WS_EX_NOACTIVATE);
  }
}

void CRadioDlg::CreateButtons() {
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  CDC* background = m_memBackground.GetDC();
  // Place and id come from the same entry in layout.h, and the id is what ties the button to its
  // handler in the message map.
  auto make = [&](CCoolButton& button, const ButtonPlace& place, const wchar_t* caption, DWORD cbStyle, int width,
                  int height) {
    button.Create(caption, style, CRect(place.x, place.y, place.x + width, place.y + height), this, place.id);
    button.SetCBStyle(cbStyle);
    button.SetBkDC(background);
    button.SetPosition(place.x, place.y);
  };
  make(m_btnUp, kUpPlace, L"UP", CBSTYLE_TRANSPARENT | CBSTYLE_HOLDREPEAT, 60, 60);
  make(m_btnDown, kDownPlace, L"DOWN", CBSTYLE_TRANSPARENT | CBSTYLE_HOLDREPEAT, 60, 60);
  make(m_btnClose, kClosePlace, L"Close", CBSTYLE_TRANSPARENT, 70, 50);
  make(m_btnMin, kMinPlace, L"Min", CBSTYLE_TRANSPARENT, 70, 50);
  const wchar_t* bandNames[] = {L"FM1", L"FM2", L"FM3", L"FM4", L"AM"};
  // The names, the places and m_btnBand run in parallel: indexes 0 to 3 are FM1 to FM4 and 4 is
  // AM. UpdateDisplay relies on the same order when it colours the buttons.
  for (std::size_t i = 0; i < m_btnBand.size(); ++i) {
    make(m_btnBand[i], kBandButtons[i], bandNames[i], CBSTYLE_TRANSPARENT | CBSTYLE_TEXTOVERIMAGE, kBandButtonWidth,
         kBandButtonHeight);
    m_btnBand[i].SetFont(&m_fontBand);
    m_btnBand[i].SetTextColor(kWhite);
  }
  // Scan alone asks for a notice of the press, because OnCoolButtonDown has to start the hold
  // timer before the click comes.
  make(m_btnScan, kScanPlace, L"Scan", CBSTYLE_TRANSPARENT | CBSTYLE_TEXTOVERIMAGE | CBSTYLE_NOTIFYPRESS,
       kBandButtonWidth, kBandButtonHeight);
  m_btnScan.SetFont(&m_fontBand);
  make(m_btnSeekUp, kSeekUpPlace, L">>|", CBSTYLE_TRANSPARENT, 110, 80);
  make(m_btnSeekDown, kSeekDownPlace, L"|<<", CBSTYLE_TRANSPARENT, 110, 80);
  m_btnSet.Create(L"", style, kSetBox.Rect(), this, kIdSet);
  m_btnSet.SetCBStyle(CBSTYLE_TRANSPARENT);
  m_btnSet.SetBkDC(background);
  m_btnSet.SetBkOffset(CPoint(0, 0));
  m_btnSet.SetFont(&m_fontBand);
  make(m_btnPty, kPtyPlace, L"PTY", CBSTYLE_TRANSPARENT | CBSTYLE_TEXTOVERIMAGE, kBandButtonWidth, kBandButtonHeight);
  make(m_btnTa, kTaPlace, L"TA", CBSTYLE_TRANSPARENT | CBSTYLE_TEXTOVERIMAGE, kBandButtonWidth, kBandButtonHeight);
  make(m_btnAf, kAfPlace, L"AF", CBSTYLE_TRANSPARENT | CBSTYLE_TEXTOVERIMAGE, kBandButtonWidth, kBandButtonHeight);
  for (CCoolButton* b : {&m_btnPty, &m_btnTa, &m_btnAf}) {
    b->SetFont(&m_fontBand);
    b->ShowWindow(SW_HIDE);
  }
}

// Runs at start and again whenever the skin changes, so everything taken from the skin is set
// here, even the captions given when the controls were made.
void CRadioDlg::LoadSkin() {
  HBITMAP background = CVemoSkins::LoadBitmapW(L"RadioV2", 0);
  CDC* bk = m_memBackground.GetDC();
  if (background) {
    m_memBackground.LoadBitmapW(background);
  } else {
    // A plain fill replaces a missing picture, so the pixel read below still gives a usable
    // colour.
    bk->FillSolidRect(0, 0, 800, 480, RGB(0x10, 0x24, 0x48));
  }
  // OnPaint copies m_memScreen, not the background, so the new picture must be carried over here.
  m_memScreen.GetDC()->BitBlt(0, 0, 800, 480, bk, 0, 0, SRCCOPY);
  // The top left pixel serves as the skin's base colour for the progress bar and the menu.
  const COLORREF skinColour = bk->GetPixel(0, 0);
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  m_messageMonitor.SetBarColor(skinColour);
  m_tableMonitor.SetTextColors(skin->crTunerText, skin->crTunerText2);
  m_btnSet.SetTextColor(skin->crTunerText);
  m_crBandText = skin->crTunerButton;
  m_btnScan.SetTextColor(skin->crTunerButton);
  for (CCoolButton* b : {&m_btnPty, &m_btnTa, &m_btnAf}) {
    b->SetTextColor(skin->crTunerButton);
    b->LoadBitmaps(CVemoSkins::LoadBitmapW(L"RADIO_BTN", 0));
  }
  m_btnSet.SetWindowText(CVemoSkins::GetString(45));
  m_menu.SetItemText(kMenuName, CVemoSkins::GetString(159));
  m_menu.SetItemText(kMenuDelete, CVemoSkins::GetString(105));
  m_menu.SetItemText(kMenuDeleteAll, CVemoSkins::GetString(171));
  m_menu.SetItemText(kMenuRegion, CVemoSkins::GetString(172));
  m_menu.SetBkColor(skinColour);
  m_menu.SetTextColor(CVemoSkins::GetReserveColor(skinColour));
  m_btnUp.LoadBitmaps(CVemoSkins::LoadBitmapW(L"UP", 0), CVemoSkins::LoadBitmapW(L"UP_FOCUS", 0));
  m_btnDown.LoadBitmaps(CVemoSkins::LoadBitmapW(L"DOWN", 0), CVemoSkins::LoadBitmapW(L"DOWN_FOCUS", 0));
  m_btnClose.LoadBitmaps(CVemoSkins::LoadBitmapW(L"CLOSE", 0), CVemoSkins::LoadBitmapW(L"CLOSE_FOCUS", 0));
  m_btnMin.LoadBitmaps(CVemoSkins::LoadBitmapW(L"MIN", 0), CVemoSkins::LoadBitmapW(L"MIN_FOCUS", 0));
  for (CCoolButton& b : m_btnBand) b.LoadBitmaps(CVemoSkins::LoadBitmapW(L"RADIO_BTN", 0));
  m_btnScan.LoadBitmaps(CVemoSkins::LoadBitmapW(L"RADIO_BTN", 0));
  m_btnSeekUp.LoadBitmaps(CVemoSkins::LoadBitmapW(L"RADIO_BTN_NEXT", 0),
                          CVemoSkins::LoadBitmapW(L"RADIO_BTN_NEXT_FOCUS", 0));
  m_btnSeekDown.LoadBitmaps(CVemoSkins::LoadBitmapW(L"RADIO_BTN_PREV", 0),
                            CVemoSkins::LoadBitmapW(L"RADIO_BTN_PREV_FOCUS", 0));
  // The band colours are set anew.
  m_nShownBand = 4;
  // All the band buttons go back to the plain colour. No button stands for band 4, so
  // UpdateDisplay sees a change and turns the current band's button yellow.
  for (CCoolButton& b : m_btnBand) b.SetTextColor(m_crBandText);
  UpdateDisplay();
  // A new background shows through every control.
  m_freqMonitor.Redraw();
  m_stationInfo.Redraw();
  m_messageMonitor.Redraw();
  m_tableMonitor.Redraw();
  Invalidate(FALSE);
}

void CRadioDlg::ShowFullScreen() {
  SetWindowPos(nullptr, 0, 0, 800, 480, SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  // OnMinimize leaves the window visible at the bottom of the stack, so showing it is not enough:
  // it has to be raised as well.
  BringWindowToTop();
  SetForegroundWindow();
}

// ---- painting ------------------------------------------------------------------------------------

void CRadioDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, 800, 480, m_memScreen.GetDC(), 0, 0, SRCCOPY);
}

// OnPaint covers the whole window, so reporting the background as erased avoids a flicker before
// each paint.
BOOL CRadioDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CRadioDlg::RedrawTable() {
  CTableMonitor::Cells cells;
  // Without a bank the index stays -1, and no slot is passed as the current one.
  int current = -1;
  if (const RADIO_PRESET* bank = m_tuner.CurrentBank()) {
    for (int slot = 0; slot < CRadioTuner::kSlots; ++slot) {
      cells[static_cast<std::size_t>(slot)] = {bank[slot].valid != 0, bank[slot].name};
    }
    current = m_tuner.GetBankIndex();
  }
  m_tableMonitor.SetCells(cells, current);
  m_tableMonitor.RedrawIfChanged();
}

// Only the controls whose content changed are drawn again: most updates change one or two.
void CRadioDlg::RedrawAll() {
  m_freqMonitor.RedrawIfChanged();
  m_stationInfo.RedrawIfChanged();
  m_messageMonitor.RedrawIfChanged();
  RedrawTable();
}

void CRadioDlg::UpdateDisplay() {
  m_freqMonitor.SetFrequency(m_tuner.GetBand(), m_tuner.GetFreq(), m_tuner.Region());
  m_stationInfo.SetStation(m_tuner.ShownName(), m_tuner.ShownPtyName());
  const int band = m_tuner.GetBand();
  // The buttons are coloured and repainted only when the band has changed, since this method runs
  // on every tuner update.
  if (band != m_nShownBand) {
    for (std::size_t i = 0; i < m_btnBand.size(); ++i) {
      // The fifth button is AM, whose band number is BAND_AM and not its index 4.
      const int buttonBand = i < 4 ? static_cast<int>(i) : BAND_AM;
      m_btnBand[i].SetTextColor(buttonBand == band ? kYellow : m_crBandText);
      m_btnBand[i].Invalidate(FALSE);
    }
  }
  // The state decides who owns the message line. Scan and auto store keep the bar with the text
  // set when they began, a seek keeps the message its button put there, and every other state
  // shows the station's radio text.
  switch (m_tuner.GetState()) {
    case TUNER_SCAN:
    case TUNER_AUTOSTORE: m_messageMonitor.SetMode(CMessageMonitor::kProgress); break;
    case TUNER_SEEK_DOWN:
    case TUNER_SEEK_UP: break;
    default:
      m_messageMonitor.SetMode(CMessageMonitor::kText);
      m_messageMonitor.SetText(m_tuner.ShownRadioText());
      break;
  }
  RedrawAll();
  m_nShownBand = band;
}

void CRadioDlg::SetMessage(int stringId) {
  m_messageMonitor.SetText(CVemoSkins::GetString(stringId));
  // The line is redrawn at once, because callers go straight on to work such as LoadFile or Close,
  // and the text should be visible while that runs.
  m_messageMonitor.Redraw();
}

void CRadioDlg::ClearMessage() {
  m_messageMonitor.SetText(L"");
  m_messageMonitor.Redraw();
}

// ---- timers --------------------------------------------------------------------------------------

void CRadioDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerStart:
      // A window timer repeats until it is killed, so the cases that must run once stop their
      // timer first.
      KillTimer(kTimerStart);
      SetMessage(157);
      m_tuner.LoadFile();
      SetMessage(153);
      m_tuner.Start();
      ClearMessage();
      UpdateDisplay();
      // From here the start is checked every two seconds. While the tuner is still in
      // TUNER_STARTUP it is started again, and in any other state the timer ends.
      SetTimer(kTimerRestart, 2000);
      break;
    case kTimerRestart:
      if (m_tuner.GetState() == TUNER_STARTUP) {
        m_tuner.Start();
      } else {
        KillTimer(kTimerRestart);
      }
      break;
    case kTimerClock:
      m_stationInfo.TimeChanged();
      m_stationInfo.Redraw();
      break;
    case kTimerRdsOn:
      KillTimer(kTimerRdsOn);
      // OnTuneChanged switched RDS off; from now on OnRdsGroup decodes again.
      m_bRdsOn = true;
      break;
    case kTimerScan:
      KillTimer(kTimerScan);
      m_tuner.StartScan();
      break;
    case kTimerScanHold:
      KillTimer(kTimerScanHold);
      // The button has been held for two seconds without a click, so this is auto store and not a
      // scan.
      StartScanOrAutoStore(true);
      break;
    case kTimerRecallFirst:
      KillTimer(kTimerRecallFirst);
      m_tuner.RecallPreset(0);
      break;
    default: break;
  }
}

// ---- Manager's codes -----------------------------------------------------------------------------

LRESULT CRadioDlg::OnAppMessage(WPARAM wparam, LPARAM) {
  const DWORD code = static_cast<DWORD>(wparam);
  switch (code) {
    case CORE_CMD_SHOW:
    case CORE_CMD_RADIO: ShowFullScreen(); break;
    case CORE_CMD_EXIT: OnClose(); break;
    case CORE_CMD_REDRAW_SKIN:
    case CORE_CMD_SKIN_CHANGED: LoadSkin(); break;
    case CORE_CMD_NEXT:
      ClearMessage();
      m_tuner.NextPreset();
      break;
    case CORE_CMD_PREV:
      ClearMessage();
      m_tuner.PrevPreset();
      break;
    case CORE_CMD_SCAN: OnScan(); break;
    case CORE_CMD_FREQ_UP: m_tuner.StepUp(); break;
    case CORE_CMD_FREQ_DOWN: m_tuner.StepDown(); break;
    case CORE_CMD_FM:
      // An FM bank that is already chosen stays: from FM3 this only shows the window, while from
      // AM it goes to FM1.
      if (m_tuner.GetBand() == BAND_AM) m_tuner.SelectBand(BAND_FM1);
      ShowFullScreen();
      break;
    case CORE_CMD_AM:
      m_tuner.SelectBand(BAND_AM);
      ShowFullScreen();
      break;
    // Code 58 is dropped here; otherwise the default case would hand it to the tuner.
    case 58: break;
    // Any code not named above is taken as a status of the tuner.
    default: m_tuner.OnTunerStatus(code); break;
  }
  return 0;
}

LRESULT CRadioDlg::OnRdsGroup(WPARAM ab, LPARAM cd) {
  const auto high = static_cast<std::uint32_t>(ab);
  const auto low = static_cast<std::uint32_t>(cd);
  // The group's eight bytes come packed in two 32-bit halves, highest byte first: 0x12345678 in
  // the first gives 0x12, 0x34, 0x56, 0x78.
  const std::uint8_t group[8] = {static_cast<std::uint8_t>(high >> 24), static_cast<std::uint8_t>(high >> 16),
                                 static_cast<std::uint8_t>(high >> 8),  static_cast<std::uint8_t>(high),
                                 static_cast<std::uint8_t>(low >> 24),  static_cast<std::uint8_t>(low >> 16),
                                 static_cast<std::uint8_t>(low >> 8),   static_cast<std::uint8_t>(low)};
  // Groups that arrive within 1.5 seconds of a tune are ignored, since they may still belong to
  // the station before.
  if (!m_bRdsOn) return 0;
  m_tuner.DecodeRdsGroup(group);
  // Most groups repeat what is shown already: the screen is redrawn only for a change.
  if (m_tuner.RdsShownChanged()) UpdateDisplay();
  return 0;
}

BOOL CRadioDlg::PreTranslateMessage(MSG* msg) {
  // While the telephone is busy, left presses are swallowed here, before dispatch. That covers the
  // child controls too, because their messages also pass through this method.
  if (msg->message == WM_LBUTTONDOWN && (CVemoCore::GetAppStatus(APP_ID_TELEPHONE) & APP_STATUS_BUSY)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

// ---- the tuner's messages ------------------------------------------------------------------------

LRESULT CRadioDlg::OnTuneChanged(WPARAM, LPARAM) {
  m_bRdsOn = false;
  // Setting a timer that is already running starts its time again, so during quick steps RDS stays
  // off until 1.5 seconds after the last one.
  SetTimer(kTimerRdsOn, 1500);
  // The old station's RDS data must go before UpdateDisplay, or its name would be shown beside the
  // new frequency.
  m_tuner.ClearRds();
  m_messageMonitor.SetText(L"");
  UpdateDisplay();
  return 0;
}

LRESULT CRadioDlg::OnTunerReady(WPARAM, LPARAM) {
  m_messageMonitor.SetText(L"");
  if (const DWORD pending = m_tuner.GetPendingCode()) {
    // The pending code is cleared before it is used, so it counts for one start only. A later
    // ready message tunes to the frequency the tuner holds.
    m_tuner.SetPendingCode(0);
    m_tuner.OnTunerStatus(pending);
  } else {
    m_tuner.Tune(m_tuner.GetFreq());
  }
  UpdateDisplay();
  return 0;
}

LRESULT CRadioDlg::OnSeekProgress(WPARAM freq, LPARAM) {
  // The bar moves within the range set by StartScanOrAutoStore; SetValue ignores a frequency
  // outside it.
  m_messageMonitor.SetValue(static_cast<int>(freq));
  UpdateDisplay();
  return 0;
}

LRESULT CRadioDlg::OnAutoStoreDone(WPARAM, LPARAM) {
  // Leaving the auto store state lets the next UpdateDisplay return the message line to text mode.
  m_tuner.SetState(TUNER_IDLE);
  m_tuner.SetOffPreset(0);
  m_messageMonitor.SetText(L"");
  // Auto store begun in FM2, FM3 or FM4 ends in FM1; AM stays AM. The first preset of that band is
  // recalled a second later.
  if (m_tuner.GetBand() != BAND_AM && m_tuner.GetBand() != BAND_FM1) m_tuner.SelectBand(BAND_FM1);
  SetTimer(kTimerRecallFirst, 1000);
  return 0;
}

LRESULT CRadioDlg::OnRefreshAll(WPARAM, LPARAM) {
  UpdateDisplay();
  return 0;
}

LRESULT CRadioDlg::OnPresetClick(WPARAM slot, LPARAM) {
  const RADIO_PRESET* bank = m_tuner.CurrentBank();
  // WPARAM is unsigned, so the upper bound is check enough. A click on an empty slot tunes nothing
  // and just has the table redrawn.
  if (bank && slot < static_cast<WPARAM>(CRadioTuner::kSlots) && bank[slot].valid) {
    m_tuner.RecallPreset(static_cast<int>(slot));
  }
  RedrawTable();
  return 0;
}

LRESULT CRadioDlg::OnPresetHold(WPARAM wparam, LPARAM) {
  RADIO_PRESET* bank = m_tuner.CurrentBank();
  const int slot = static_cast<int>(wparam);
  if (bank && slot >= 0 && slot < CRadioTuner::kSlots) {
    // What is shown now goes into the slot: the current preset's texts, else the live RDS ones.
    const std::wstring name = m_tuner.ShownName();
    const std::wstring pty = m_tuner.ShownPtyName();
    const std::wstring text = m_tuner.ShownRadioText();
    // The index moves only after the three texts are read, because they depend on the current
    // preset: moved earlier, they would come from the slot's old record.
    m_tuner.SetBankIndex(slot);
    RADIO_PRESET& record = bank[slot];
    // This replaces the whole record, so the texts have to be filled in afterwards.
    record = MakePreset(m_tuner.GetBand() == BAND_AM ? PRESET_KIND_AM : PRESET_KIND_FM, m_tuner.GetFreq());
    record.ptyName = pty;
    record.radioText = text;
    // The default name is made from the record, which therefore needs its kind and frequency by
    // now. A longer name is cut to kNameChars.
    record.name = name.empty() ? CRadioTuner::DefaultName(record) : name.substr(0, RADIO_PRESET::kNameChars);
    record.valid = 1;
    m_tuner.SaveFile();
  }
  m_messageMonitor.SetText(L"");
  UpdateDisplay();
  return 0;
}

// ---- buttons -------------------------------------------------------------------------------------

void CRadioDlg::OnUp() { m_tuner.StepUp(); }
void CRadioDlg::OnDown() { m_tuner.StepDown(); }

void CRadioDlg::OnSeekUp() {
  // The seek leaves the current preset, so none may stay marked, nor lend its name to the station
  // that is found.
  m_tuner.SetBankIndex(-1);
  // UpdateDisplay leaves the mode alone during a seek, so a bar left by a scan has to be removed
  // here.
  m_messageMonitor.SetMode(CMessageMonitor::kText);
  SetMessage(152);
  m_tuner.SeekUp();
}

void CRadioDlg::OnSeekDown() {
  m_tuner.SetBankIndex(-1);
  m_messageMonitor.SetMode(CMessageMonitor::kText);
  SetMessage(151);
  m_tuner.SeekDown();
}

void CRadioDlg::OnBand(UINT id) {
  // The FM ids are consecutive: 1008 - 1006 = 2, which is FM3. AM has the next id but its own band
  // number.
  const int band = id == kIdAm ? BAND_AM : static_cast<int>(id - kIdFm1);
  m_messageMonitor.SetText(L"");
  // Pressing the button of the current band does not select it anew.
  if (band != m_tuner.GetBand()) m_tuner.SelectBand(band);
}

LRESULT CRadioDlg::OnCoolButtonDown(WPARAM id, LPARAM) {
  if (id == kIdScan) SetTimer(kTimerScanHold, 2000);
  return 0;
}

void CRadioDlg::OnScan() {
  // A click within two seconds cancels the hold and means a scan. Once the hold has started auto
  // store, the click that ends it finds TUNER_AUTOSTORE and is ignored.
  KillTimer(kTimerScanHold);
  if (m_tuner.GetState() != TUNER_AUTOSTORE) StartScanOrAutoStore(false);
}

void CRadioDlg::StartScanOrAutoStore(bool autoStore) {
  m_messageMonitor.SetText(CVemoSkins::GetString(150));
  m_messageMonitor.SetMode(CMessageMonitor::kProgress);
  if (m_tuner.GetBand() == BAND_AM) {
    // The bar's ends are the band's limits in the tuner's own units, so OnSeekProgress can pass
    // frequencies unconverted. Setting the range also puts the value back to the minimum.
    m_messageMonitor.SetRange(m_tuner.AmMin(), m_tuner.AmMax());
  } else {
    m_messageMonitor.SetRange(m_tuner.FmMin(), m_tuner.FmMax());
  }
  m_messageMonitor.Redraw();
  if (autoStore) {
    m_tuner.StartAutoStore();
    UpdateDisplay();
  } else if (m_tuner.GetState() == TUNER_SCAN) {
    // A scan is already running, so StartScan is called directly, without going back to the start
    // of the band.
    m_tuner.SetBankIndex(-1);
    m_tuner.StartScan();
  } else {
    m_tuner.TuneBandStart();
    // A new scan first tunes to the start of the band and begins half a second later, when
    // kTimerScan fires.
    SetTimer(kTimerScan, 500);
  }
}

void CRadioDlg::OnSet() {
  // Naming and deleting work on the current preset, so both items are disabled without one.
  // OnMenuName relies on this, as it passes the pointer on untested.
  const bool current = m_tuner.CurrentPreset() != nullptr;
  m_menu.Enable(kMenuName, current);
  m_menu.Enable(kMenuDelete, current);
  m_menu.TrackMenu();
}

void CRadioDlg::OnTa() { m_tuner.ToggleTa(); }

void CRadioDlg::OnAf() {
  m_tuner.SetAf(m_tuner.GetAf() ? 0 : 1);
  // Yellow marks the option as on. The state is read back from the tuner after the change, so the
  // colour follows what it really holds.
  m_btnAf.SetTextColor(m_tuner.GetAf() ? kYellow : CVemoSkins::GetSkinInfo()->crTunerButton);
  m_btnAf.Invalidate(FALSE);
  m_tuner.SaveFile();
}

// The window is not iconified: it goes behind the others at its full size, without taking the
// focus, and the radio keeps running.
void CRadioDlg::OnMinimize() {
  ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CRadioDlg::OnClose() {
  // A close before the first 100 ms are over must not leave the start timer to start the tuner
  // again.
  KillTimer(kTimerStart);
  KillTimer(kTimerClock);
  m_messageMonitor.SetMode(CMessageMonitor::kText);
  SetMessage(154);
  // The tuner is closed while the window still exists, with the message from the line above
  // already on the screen.
  m_tuner.Close();
  EndDialog(IDOK);
}

void CRadioDlg::OnDeletePreset() {
  RADIO_PRESET* preset = m_tuner.CurrentPreset();
  if (preset == nullptr) return;
  // Deleting only marks the slot as empty; the index is then reset so that nothing points to it as
  // the current preset.
  preset->valid = 0;
  m_tuner.SetBankIndex(-1);
  m_tuner.SaveFile();
  m_tuner.ClearRds();
  UpdateDisplay();
}

// ---- side dialogs --------------------------------------------------------------------------------

void CRadioDlg::OnMenuName() {
  CStationNameDlg dialog(m_tuner.CurrentPreset(), this);
  // The dialog was given the preset itself, so after a yes there is nothing to copy back, only the
  // file to save.
  if (dialog.DoModal() != IDOK) return;
  m_tuner.SaveFile();
  UpdateDisplay();
}

void CRadioDlg::OnDeleteAll() {
  CConfirmDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  m_tuner.ClearBank();
  m_tuner.SaveFile();
  UpdateDisplay();
}

void CRadioDlg::OnMenuRegion() {
  CRegionDlg dialog(m_tuner.Region(), this);
  if (dialog.DoModal() != IDOK || dialog.GetRegion() == m_tuner.Region()) return;
  // The new plan's limits hold at once; the MCU learns the region at the next start.
  m_tuner.SetRegion(dialog.GetRegion());
  // The value is read back from the tuner, so the saved parameter matches the region in force.
  const int region = m_tuner.Region();
  CVemoCore::SetParam(L"radio_local", PARAM_INT, &region, sizeof region);
  CVemoCore::SaveParams();
  UpdateDisplay();
}

void CRadioDlg::OnPty() {
  CPtyDlg dialog(m_tuner, this);
  // The result is not tested, since the dialog gives the type to the tuner on the tap and ends
  // with IDCANCEL either way.
  dialog.DoModal();
  // Type 0 counts as no choice and keeps the skin's colour.
  m_btnPty.SetTextColor(m_tuner.GetSelectedPty() != 0 ? kYellow : CVemoSkins::GetSkinInfo()->crTunerButton);
  m_btnPty.Invalidate(FALSE);
  m_tuner.SaveFile();
}
