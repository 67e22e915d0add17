#include "sat_radio_dlg.h"

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <stelmar/sat_messages.h>
#include <tuners/tuner_messages.h>

#include "confirm_dlg.h"
#include "go_station_dlg.h"
#include "layout.h"
#include "sat_icon.h"
#include "sat_setting_dlg.h"

using namespace vemo::stelmar;
using namespace vemo::stelmar::layout;

namespace {

std::wstring TrimRight(std::wstring text) {
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text;
}

}  // namespace

CSatRadioDlg::CSatRadioDlg(SatTunerParts parts) : CDialog(kMainDialogId), m_Tuner(std::move(parts)) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
}

CSatRadioDlg::~CSatRadioDlg() {
  if (m_hIconBig) ::DeleteObject(m_hIconBig);
  if (m_hIconSmall) ::DeleteObject(m_hIconSmall);
}

const CMessageMap& CSatRadioDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CSatRadioDlg::OnPaint>(),
                                   On::EraseBkgnd<&CSatRadioDlg::OnEraseBkgnd>(),
                                   On::Timer<&CSatRadioDlg::OnTimer>(),
                                   On::Message<&CSatRadioDlg::OnAppMessage>(WM_CORE_COMMAND),
                                   On::Message<&CSatRadioDlg::OnCoolButtonDown>(WM_COOLBUTTON_DOWN),
                                   On::Message<&CSatRadioDlg::OnTuneChanged>(WM_TUNE_CHANGED),
                                   On::Message<&CSatRadioDlg::OnTunerReady>(WM_TUNER_READY),
                                   On::Message<&CSatRadioDlg::OnTuneChanged>(WM_REFRESH_ALL),
                                   On::Message<&CSatRadioDlg::OnMusicInfo>(WM_MUSIC_INFO),
                                   On::Message<&CSatRadioDlg::OnStationInfo>(WM_STATION_INFO),
                                   On::Message<&CSatRadioDlg::OnPresetClick>(WM_PRESET_CLICK),
                                   On::Message<&CSatRadioDlg::OnPresetHold>(WM_PRESET_HOLD),
                                   On::Message<&CSatRadioDlg::OnLinkDone>(kLinkDoneMsg),
                                   On::Command<&CSatRadioDlg::OnBand1>(kIdBand1),
                                   On::Command<&CSatRadioDlg::OnBand2>(kIdBand2),
                                   On::Command<&CSatRadioDlg::OnBand3>(kIdBand3),
                                   On::Command<&CSatRadioDlg::OnBand4>(kIdBand4),
                                   On::Command<&CSatRadioDlg::OnSeekUp>(kIdSeekUp),
                                   On::Command<&CSatRadioDlg::OnSeekDown>(kIdSeekDown),
                                   On::Command<&CSatRadioDlg::OnScan>(kIdScan),
                                   On::Command<&CSatRadioDlg::OnGo>(kIdGo),
                                   On::Command<&CSatRadioDlg::OnSat>(kIdSat),
                                   On::Command<&CSatRadioDlg::OnSetting>(kMenuSetting),
                                   On::Command<&CSatRadioDlg::OnDeletePreset>(kMenuDelete),
                                   On::Command<&CSatRadioDlg::OnDeleteAll>(kMenuDeleteAll),
                                   On::Command<&CSatRadioDlg::OnMinimize>(kIdMin),
                                   On::Command<&CSatRadioDlg::OnClose>(kIdClose),
                               }};
  return map;
}

BOOL CSatRadioDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hIconBig = MakeSatIcon(48);
  m_hIconSmall = MakeSatIcon(32);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIconBig));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIconSmall));
  SetWindowText(L"Stelmar");
  CVemoCore::SetAppMainWnd(APP_ID_SATELLITE_TUNER, m_hWnd);

  CClientDC screen(this);
  m_memBk.Create(&screen, kScreenWidth, kScreenHeight);
  m_memScreen.Create(&screen, kScreenWidth, kScreenHeight);
  m_Tuner.SetOwner(this);

  m_Band.Create(this, kIdBandPanel, kBandPanel.Rect(), m_memBk.GetDC());
  m_Music.Create(this, kIdMusicPanel, kMusicPanel.Rect(), m_memBk.GetDC());
  m_Progress.Create(this, kIdProgress, kProgressStrip.Rect(), m_memBk.GetDC());
  m_Table.Create(this, kIdTable, kTable.Rect(), m_memBk.GetDC());
  m_Table.SetTextFont(35, 600);

  m_fontButton.CreateFont(35, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
  CreateButtons();
  m_Menu.AddItem(kMenuSetting, L"Sat Setting");
  m_Menu.AddItem(COOLMENU_SEPARATOR, L"");
  m_Menu.AddItem(kMenuDelete, CVemoSkins::GetString(105));
  m_Menu.AddItem(kMenuDeleteAll, CVemoSkins::GetString(171));
  m_Menu.Init(kMenuPos.x, kMenuPos.y, this);

  LoadSkin();
  SetTimer(kOpenTimer, 0);
  SetTimer(kClockTimer, kClockMs);
  SetWindowPos(nullptr, 0, 0, kScreenWidth, kScreenHeight, SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CSatRadioDlg::CreateButtons() {
  auto make = [&](CCoolButton& b, const wchar_t* caption, UINT id, POINT pos, DWORD style, bool font) {
    b.Create(caption, WS_CHILD | WS_VISIBLE, CRect(pos.x, pos.y, pos.x + 120, pos.y + 72), this, id);
    b.SetCBStyle(style);
    b.SetBkDC(m_memBk.GetDC());
    b.SetPosition(pos.x, pos.y);
    b.SetTextColor(kWhite);
    if (font) b.SetFont(&m_fontButton);
  };
  make(m_btnClose, L"Close", kIdClose, kClosePos, kCloseStyle, false);
  make(m_btnMin, L"Min", kIdMin, kMinPos, kCloseStyle, false);
  static constexpr const wchar_t* kBandCaptions[4] = {L"Band1", L"Band2", L"Band3", L"Band4"};
  for (int i = 0; i < 4; ++i) make(m_btnBand[i], kBandCaptions[i], kIdBands[i], kBandPos[i], kBandStyle, true);
  make(m_btnGo, L"GO", kIdGo, kGoPos, kBandStyle, true);
  make(m_btnScan, L"Scan", kIdScan, kScanPos, kScanStyle, true);
  make(m_btnSeekUp, L"Seek++", kIdSeekUp, kSeekUpPos, kCloseStyle, false);
  make(m_btnSeekDown, L"Seek - -", kIdSeekDown, kSeekDownPos, kCloseStyle, false);
  m_btnSat.Create(L"", WS_CHILD | WS_VISIBLE, CRect(kSat.Rect()), this, kIdSat);
  m_btnSat.SetCBStyle(kCloseStyle);
  m_btnSat.SetBkDC(m_memBk.GetDC());
  m_btnSat.SetFont(&m_fontButton);
}

void CSatRadioDlg::LoadSkin() {
  if (HBITMAP background = CVemoSkins::LoadBitmapW(L"Stelmar", 0)) {
    m_memBk.LoadBitmapW(background);
  } else {
    m_memBk.GetDC()->FillSolidRect(0, 0, kScreenWidth, kScreenHeight, RGB(0x28, 0x5A, 0xA0));
  }
  m_memScreen.GetDC()->BitBlt(0, 0, kScreenWidth, kScreenHeight, m_memBk.GetDC(), 0, 0, SRCCOPY);
  m_crSkin = m_memBk.GetDC()->GetPixel(kSkinColourPixel.x, kSkinColourPixel.y);
  m_Progress.SetColor(m_crSkin);
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  const COLORREF tunerText = info ? info->crTunerText : kWhite;
  m_Table.SetTextColors(tunerText, info ? info->crTunerText2 : kYellow);
  m_btnSat.SetTextColor(tunerText);
  m_btnScan.SetTextColor(kWhite);
  m_btnSat.SetWindowText(CVemoSkins::GetString(45));
  m_Menu.SetItemText(kMenuSetting, L"Sat Setting");
  m_Menu.SetItemText(kMenuDelete, CVemoSkins::GetString(105));
  m_Menu.SetItemText(kMenuDeleteAll, CVemoSkins::GetString(171));
  m_Menu.SetBkColor(m_crSkin);

  auto images = [](CCoolButton& b, const wchar_t* name) { b.LoadBitmaps(CVemoSkins::LoadBitmapW(name, 0)); };
  images(m_btnClose, L"CLOSE");
  images(m_btnMin, L"MIN");
  for (auto& b : m_btnBand) images(b, L"Stelmar_BTN");
  images(m_btnGo, L"Stelmar_BTN");
  images(m_btnScan, L"Stelmar_BTN");
  images(m_btnSeekUp, L"Stelmar_BTN_PREV");
  images(m_btnSeekDown, L"Stelmar_BTN_NEXT");
  m_nLastBand = 4;  // recolour the band buttons at the next update
  UpdateAll();
  m_Progress.Redraw();
  Invalidate(FALSE);
}

void CSatRadioDlg::ShowStation() {
  m_Band.SetInfo(m_Tuner.Band(), m_Tuner.Channel(), m_Tuner.StationName(), m_Tuner.Category());
  m_Band.Redraw();
}

void CSatRadioDlg::ShowMusic() {
  m_Music.SetInfo(m_Tuner.Artist(), m_Tuner.Title());
  m_Music.Redraw();
}

void CSatRadioDlg::ShowTable() {
  CTableMonitor::Cells cells;
  const SAT_PRESET* bank = m_Tuner.Bank(m_Tuner.Band());
  for (int i = 0; i < kSlotCount; ++i) {
    if (!bank[i].valid) continue;
    cells[i].valid = true;
    cells[i].text = std::to_wstring(bank[i].channel) + L"." + TrimRight(bank[i].name);
  }
  m_Table.SetCells(cells, m_Tuner.BankIndex());
  m_Table.Redraw();
}

void CSatRadioDlg::UpdateAll() {
  ShowStation();
  ShowMusic();
  const int band = m_Tuner.Band();
  if (band != m_nLastBand) {
    for (int i = 0; i < 4; ++i) {
      m_btnBand[i].SetTextColor(i == band ? kYellow : kWhite);
      m_btnBand[i].Invalidate(FALSE);
    }
  }
  ShowTable();
  m_nLastBand = band;
}

void CSatRadioDlg::OnPaint() {
  CPaintDC dc(this);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), m_memBk.GetDC(), dirty.left, dirty.top, SRCCOPY);
}

BOOL CSatRadioDlg::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CSatRadioDlg::PreTranslateMessage(MSG* msg) {
  // No taps while a phone call is in progress.
  if (msg->message == WM_LBUTTONDOWN && (CVemoCore::GetAppStatus(APP_ID_TELEPHONE) & APP_STATUS_BUSY) != 0) {
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CSatRadioDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kOpenTimer:
      KillTimer(kOpenTimer);
      m_Tuner.LoadFile();
      m_Tuner.Open();
      break;
    case kClockTimer: m_Music.Redraw(); break;
    case kScanHoldTimer:
      KillTimer(kScanHoldTimer);
      m_Tuner.QueryVersion();
      break;
    case kStatusTimer:
      KillTimer(kStatusTimer);
      m_Tuner.GetStatus([this] { UpdateAll(); });
      m_Tuner.RequestTexts();
      break;
    default: break;
  }
}

LRESULT CSatRadioDlg::OnAppMessage(WPARAM code, LPARAM) {
  if (m_bClosing) return 0;
  switch (code) {
    case CORE_CMD_SHOW:
      ShowWindow(SW_SHOW);
      BringWindowToTop();
      SetForegroundWindow();
      break;
    case CORE_CMD_EXIT: OnClose(); break;
    case 3:
    case 4: LoadSkin(); break;
    case CORE_CMD_NEXT: m_Tuner.NextPreset(); break;
    case CORE_CMD_PREV: m_Tuner.PrevPreset(); break;
    case CORE_CMD_SCAN: OnScan(); break;
    default: break;
  }
  return 0;
}

LRESULT CSatRadioDlg::OnCoolButtonDown(WPARAM id, LPARAM) {
  if (id == kIdScan) SetTimer(kScanHoldTimer, kScanHoldMs);
  return 0;
}

LRESULT CSatRadioDlg::OnTuneChanged(WPARAM, LPARAM) {
  UpdateAll();
  return 0;
}

LRESULT CSatRadioDlg::OnTunerReady(WPARAM, LPARAM) {
  m_Tuner.SetChannel(m_Tuner.Channel());
  UpdateAll();
  return 0;
}

LRESULT CSatRadioDlg::OnMusicInfo(WPARAM, LPARAM) {
  ShowMusic();
  return 0;
}

LRESULT CSatRadioDlg::OnStationInfo(WPARAM, LPARAM) {
  ShowStation();
  return 0;
}

LRESULT CSatRadioDlg::OnPresetClick(WPARAM slot, LPARAM) {
  if (slot < static_cast<WPARAM>(kSlotCount) && m_Tuner.Bank(m_Tuner.Band())[slot].valid) {
    m_Tuner.RecallPreset(static_cast<int>(slot));
  }
  ShowTable();
  return 0;
}

LRESULT CSatRadioDlg::OnPresetHold(WPARAM slot, LPARAM) {
  if (slot < static_cast<WPARAM>(kSlotCount)) {
    m_Tuner.StorePreset(static_cast<int>(slot));
    UpdateAll();
  }
  return 0;
}

LRESULT CSatRadioDlg::OnLinkDone(WPARAM, LPARAM) {
  m_Tuner.RunCompletions();
  return 0;
}

void CSatRadioDlg::OnBand(int band) {
  if (band != m_Tuner.Band()) m_Tuner.SelectBand(band);
}

void CSatRadioDlg::OnSeekUp() {
  m_Tuner.SetBankIndex(-1);
  m_Tuner.SeekUp();
}

void CSatRadioDlg::OnSeekDown() {
  m_Tuner.SetBankIndex(-1);
  m_Tuner.SeekDown();
}

void CSatRadioDlg::OnScan() {
  KillTimer(kScanHoldTimer);
  if (m_Tuner.State() == SAT_QUERY) return;  // held for the version: the release does nothing
  m_Tuner.SetBankIndex(-1);
  if (m_Tuner.State() != SAT_SCAN) {
    m_Tuner.StartScan();
  } else {
    m_Tuner.ScanStep();
  }
}

void CSatRadioDlg::OnGo() {
  CGoStationDlg dialog(&m_Tuner, this);
  dialog.DoModal();
}

void CSatRadioDlg::OnSat() {
  m_Menu.Enable(kMenuDelete, m_Tuner.CurrentPreset() != nullptr);
  m_Menu.TrackMenu();
}

void CSatRadioDlg::OnSetting() {
  CSatSettingDlg dialog(&m_Tuner, this);
  if (dialog.DoModal() == IDOK && dialog.Type() != m_Tuner.SatType()) {
    m_Tuner.SetSatType(dialog.Type());
    m_Tuner.SetSatTypeValue(dialog.Type());
    m_Tuner.SaveFile();
  }
}

void CSatRadioDlg::OnDeletePreset() {
  if (m_Tuner.DeletePreset()) UpdateAll();
}

void CSatRadioDlg::OnDeleteAll() {
  CConfirmDlg confirm(this);
  if (confirm.DoModal() != IDOK) return;
  m_Tuner.DeleteAllPresets();
  UpdateAll();
}

void CSatRadioDlg::OnMinimize() {
  SetWindowPos(CWnd::FromHandle(HWND_BOTTOM), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CSatRadioDlg::OnClose() {
  if (m_bClosing) return;
  m_bClosing = true;
  CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_SATELLITE_TUNER, CORE_CMD_ACCESSORY_OFF);
  KillTimer(kOpenTimer);
  KillTimer(kClockTimer);
  m_Tuner.Close();
  EndDialog(IDOK);
}

void CSatRadioDlg::PostToOwner(UINT message, WPARAM wParam) { ::PostMessage(m_hWnd, message, wParam, 0); }

void CSatRadioDlg::SetOwnerTimer(UINT id, UINT ms) { ::SetTimer(m_hWnd, id, ms, nullptr); }

std::wstring CSatRadioDlg::SatIniPath() {
  wchar_t path[MAX_PATH] = {};
  CVemoCore::GetPath(path, MAX_PATH, L"Sat.ini", 0);
  return path;
}
