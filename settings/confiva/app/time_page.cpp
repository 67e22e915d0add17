/*
 * Lets the user step through a date and time, choose a zone and apply both. The values live in a
 * TimeSettings object, which gets the real clock, zone and saving functions from here; the page
 * turns button ids into its calls and copies its Shown time into the field texts. A timer
 * refreshes the display until the user edits it. When the page is destroyed, Manager is told if
 * the clock was set.
 */
#include "time_page.h"

#include <core/core_cmd.h>
#include <core/coretypes.h>
#include <skins/vemo_skins.h>
#include <sys/clock.h>

#include "box_rect.h"
#include "layout.h"

#include <cstdio>

namespace layout = vemo::confiva::layout;
using vemo::confiva::TimeField;

namespace {

constexpr layout::Box kTimeLabelBoxes[3] = {{30, 80, 200, 112}, {500, 80, 670, 112}, {30, 0, 230, 32}};
constexpr int kTimeLabelTexts[3] = {370, 371, 422};
constexpr int kClockKeyTexts[3] = {383, 384, 385};
constexpr DWORD kClockKeyCodes[3] = {CORE_CMD_KEY_CLOCK, CORE_CMD_KEY_HOUR, CORE_CMD_KEY_MINUTE};

// Connects TimeSettings to the system clock and the skins' zone setting. The last function, which
// saves, does nothing here because it needs the page's host; OnInitDialog replaces it.
vemo::confiva::TimeApplyParts SystemParts() {
  return {[](const SYSTEMTIME& t) { return SetLocalTime(&t) != FALSE; },
          [](int zone) { CVemoSkins::SetTimeZone(zone); },
          [] {
            SYSTEMTIME now{};
            GetLocalTime(&now);
            return now;
          },
          [] {}};
}

}  // namespace

CTimePage::CTimePage(vemo::confiva::IConfivaHost& host) : CConfivaPage(131), host_(host) {}

CTimePage::~CTimePage() = default;

const CMessageMap& CTimePage::GetThisMessageMap() {
  static const CMessageMap map{
      &CConfivaPage::GetThisMessageMap(),
      {
          On::CommandRange<&CTimePage::OnStep>(layout::kIdFirstStep, layout::kIdFirstStep + 9),
          On::Command<&CTimePage::OnApply>(layout::kIdApply),
          On::CommandRange<&CTimePage::OnClockKey>(layout::kIdClockKeys[0], layout::kIdClockKeys[2]),
          On::Command<&CTimePage::OnZoneChanged>(layout::kIdZoneList, CBN_SELCHANGE),
          On::Timer<&CTimePage::OnTimer>(),
          On::Destroy<&CTimePage::OnDestroy>(),
      }};
  return map;
}

BOOL CTimePage::OnInitDialog() {
  CConfivaPage::OnInitDialog();
  auto parts = SystemParts();
  parts.saveParams = [this] { host_.SaveParams(); };
  // Must come before ShowTime and the timer, which both use settings_ without checking it.
  settings_ = std::make_unique<vemo::confiva::TimeSettings>(std::move(parts));

  m_LabelFont.CreateFont(32, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                         L"Arial");
  m_FieldFont.CreateFont(40, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                         L"Arial");
  m_ButtonFont.CreateFont(32, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                          L"Arial");
  for (int i = 0; i < 3; ++i) {
    CRect rect = RectOf(kTimeLabelBoxes[i]);
    m_Labels[i].Init(m_hWnd, &rect, nullptr, RGB(255, 255, 255), &m_LabelFont);
    m_Labels[i].SetText(CVemoSkins::GetString(kTimeLabelTexts[i]));
  }
  for (int i = 0; i < 5; ++i) {
    CRect rect = RectOf(layout::kTimeFields[i]);
    m_Fields[i].Init(m_hWnd, &rect, nullptr, RGB(255, 255, 255), &m_FieldFont);
  }
  const auto place = [this](CCoolButton& button, const wchar_t* text, const CRect& rect, UINT id, DWORD style) {
    button.Create(text, WS_CHILD | WS_VISIBLE, rect, this, id);
    button.SetCBStyle(style);
    button.SetBkColor(layout::kButtonBackground);
    button.SetTextColor(RGB(255, 255, 255));
    button.SetFont(&m_ButtonFont);
  };
  // Even places hold plus and odd ones minus: the hour, field 3, gets buttons 6 and 7 with ids
  // 1022 and 1023. OnStep relies on this order.
  for (int f = 0; f < 5; ++f) {
    const POINT plus = layout::kStepPlus[f];
    const POINT minus = layout::kStepMinus[f];
    place(m_Steps[2 * f], L"+", CRect(plus.x, plus.y, plus.x + layout::kStepWidth, plus.y + layout::kStepHeight),
          layout::kIdFirstStep + 2 * f, CBSTYLE_3DBORDER | CBSTYLE_HOLDREPEAT);
    place(m_Steps[2 * f + 1], L"-",
          CRect(minus.x, minus.y, minus.x + layout::kStepWidth, minus.y + layout::kStepHeight),
          layout::kIdFirstStep + 2 * f + 1, CBSTYLE_3DBORDER | CBSTYLE_HOLDREPEAT);
  }
  place(m_btnApply, CVemoSkins::GetString(348), RectOf(layout::kApply), layout::kIdApply, CBSTYLE_3DBORDER);
  m_ZoneList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, RectOf(layout::kZoneList), this,
                    layout::kIdZoneList);
  m_ZoneList.SetFont(&m_LabelFont);
  FillZoneList();
  for (int i = 0; i < 3; ++i) {
    place(m_ClockKeys[i], CVemoSkins::GetString(kClockKeyTexts[i]), CRect(0, 0, 100, 60), layout::kIdClockKeys[i],
          CBSTYLE_3DBORDER);
    // The clock keys all get the same place in the corner and are hidden at once.
    m_ClockKeys[i].ShowWindow(SW_HIDE);
  }
  ShowTime();
  // The fields show no seconds, so a refresh each half minute keeps them at most about 30 seconds
  // late.
  SetTimer(layout::kRefreshTimer, layout::kRefreshMs);
  return FALSE;
}

void CTimePage::FillZoneList() {
  m_ZoneList.ResetContent();
  for (int i = 0; i < CVemoSkins::GetTimeZoneCount(); ++i) {
    const int at = m_ZoneList.AddString(CVemoSkins::GetString(CVemoSkins::GetTimeZoneStringID(i)));
    // The zone's index is kept with the row, and OnApply reads it from there.
    m_ZoneList.SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  m_ZoneList.SetCurSel(CVemoSkins::GetTimeZoneIndex());
}

// Shows the time held in settings_, which may be an edited one, not the clock's. The fields are
// painted only in DrawPage, hence the Invalidate.
void CTimePage::ShowTime() {
  const SYSTEMTIME& t = settings_->Shown();
  const int values[5] = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
  for (int i = 0; i < 5; ++i) {
    // Enough for the widest WORD, five digits, and the terminating null.
    wchar_t text[8];
    std::swprintf(text, 8, i == 0 ? L"%04d" : L"%02d", values[i]);
    m_Fields[i].SetText(text);
  }
  Invalidate(FALSE);
}

void CTimePage::OnStep(UINT id) {
  static constexpr TimeField kFields[5] = {TimeField::kYear, TimeField::kMonth, TimeField::kDay, TimeField::kHour,
                                           TimeField::kMinute};
  // Id 1023 gives offset 7: 7 / 2 is field 3, the hour, and the odd offset steps it down.
  const UINT offset = id - layout::kIdFirstStep;
  settings_->Step(kFields[offset / 2], offset % 2 == 0);
  ShowTime();
}

// Only notes that a choice was made; which zone it was is read from the list in OnApply.
void CTimePage::OnZoneChanged() { settings_->ZoneChosen(); }

void CTimePage::OnApply() {
  const int selected = m_ZoneList.GetCurSel();
  // With no row selected, -1 is passed on in place of a zone index.
  const int zone = selected >= 0 ? static_cast<int>(m_ZoneList.GetItemData(selected)) : -1;
  if (settings_->Apply(zone)) ShowTime();
}

void CTimePage::OnClockKey(UINT id) {
  // The ids and codes run in the same order: 1041 is index 1 and sends CORE_CMD_KEY_HOUR.
  host_.SendToManager(kClockKeyCodes[id - layout::kIdClockKeys[0]], APP_ID_SETTINGS);
}

void CTimePage::OnTimer(UINT_PTR id) {
  // Once the user has changed a field, a refresh would overwrite the entry before it is applied.
  if (id != layout::kRefreshTimer || settings_->Edited()) return;
  settings_->Refresh();
  ShowTime();
}

void CTimePage::OnDestroy() {
  KillTimer(layout::kRefreshTimer);
  // Manager hears of it once, on closing, however often the time was applied. settings_ is still
  // null if the window goes before OnInitDialog has made it.
  if (settings_ && settings_->ClockSet()) host_.SendToManager(CORE_CMD_TIME_SET, APP_ID_SETTINGS);
}

// Runs after OnInitDialog, and after the main dialog has redrawn its background, from which the
// button colour is sampled. Texts are fetched again in case the language changed.
void CTimePage::LoadSkin() {
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  const COLORREF background = BackgroundPixel(50, 50);
  for (auto& button : m_Steps) {
    button.SetBkColor(background);
    button.SetTextColor(info->crSetupButton);
    button.Invalidate();
  }
  m_btnApply.SetBkColor(background);
  m_btnApply.SetTextColor(info->crSetupButton);
  m_btnApply.SetWindowText(CVemoSkins::GetString(348));
  for (int i = 0; i < 3; ++i) {
    m_ClockKeys[i].SetBkColor(background);
    m_ClockKeys[i].SetWindowText(CVemoSkins::GetString(kClockKeyTexts[i]));
    m_Labels[i].SetTextColor(info->crSetupLabel);
    m_Labels[i].SetText(CVemoSkins::GetString(kTimeLabelTexts[i]));
  }
  for (auto& field : m_Fields) field.SetTextColor(info->crSetupList);
  // Zone names come from the string table too, so the list is rebuilt along with the captions.
  FillZoneList();
  Invalidate(FALSE);
}

// The labels and fields are drawn into the page's surface over the copied background; the buttons
// and the list are windows of their own and paint themselves.
void CTimePage::DrawPage(CDC& dc) {
  for (auto& label : m_Labels) label.Draw(&dc);
  for (auto& field : m_Fields) field.Draw(&dc);
}
