// CCalendarPanel: state and recomputation. Drawing is in calendar_panel_draw.cpp.
#include <lang/lang.h>
#include <manager/calendar/calendar_panel.h>
#include <manager/calendar/calendar_text.h>
#include <skins/vemo_skins.h>

using namespace vemo::calendar;

namespace {

// Keeps the panel's date, texts and settings, and hands each change to the drawing code. Create
// builds the surface and the fonts before its first Recompute, which passes one SYSTEMTIME through
// ComputeTexts and then DrawAll, so the date and clock lines come from the same instant. OnTick
// takes a shorter path while the date stands still. SetLanguage and SetClock store their setting
// before they recompute, because the text functions read it from the members.
constexpr BYTE kGb2312Charset = 134;

bool SameDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

}  // namespace

CCalendarPanel::CCalendarPanel(vemo::Clock& clock) : clock_(clock) {}

CCalendarPanel::~CCalendarPanel() { Destroy(); }

BOOL CCalendarPanel::Create(CWnd* owner, int x, int y, CDC* background) {
  owner_ = owner;
  background_ = background;
  rect_ = CRect(x, y, x + kPanelWidth, y + kPanelHeight);
  CDC* reference = background ? background : nullptr;
  surface_.Create(reference, kPanelWidth, kPanelHeight);
  if (!surface_.GetHandle()) {
    // No background to be compatible with: a screen-compatible surface does as well.
    CDC screen;
    // The CDC merely borrows the screen context. Detach takes the handle back for ReleaseDC, so
    // the CDC's destructor has nothing left to delete.
    screen.Attach(::GetDC(nullptr));
    surface_.Create(&screen, kPanelWidth, kPanelHeight);
    ::ReleaseDC(nullptr, screen.Detach());
  }
  CreateFonts();
  if (owner_ && owner_->GetSafeHwnd()) {
    owner_->SetTimer(kCalendarTimerId, kCalendarTickMs);
    timerStarted_ = true;
  }
  Recompute();
  return surface_.GetHandle() != nullptr;
}

void CCalendarPanel::Destroy() {
  // The owner is dereferenced here, so it must still exist or Destroy must have run earlier. The
  // flag and the null owner make a second call harmless, as when the destructor follows an
  // explicit Destroy.
  if (timerStarted_ && owner_ && owner_->GetSafeHwnd()) owner_->KillTimer(kCalendarTimerId);
  timerStarted_ = false;
  owner_ = nullptr;
  background_ = nullptr;
  surface_.Release();
}

void CCalendarPanel::CreateFonts() {
  // dateFont_ stands for all six fonts: once it exists, a repeated Create keeps the whole set.
  if (dateFont_.GetSafeHandle()) return;
  auto make = [](CFont& font, int height, int weight, BYTE charset) {
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
  };
  make(dateFont_, 30, 600, DEFAULT_CHARSET);
  make(secondFont_, 24, 600, DEFAULT_CHARSET);
  make(chineseDateFont_, 30, 600, kGb2312Charset);
  make(clockFont_, 50, 700, DEFAULT_CHARSET);
  make(smallFont_, 16, 400, kGb2312Charset);
  make(tinyFont_, 15, 400, DEFAULT_CHARSET);
}

void CCalendarPanel::SetColours(COLORREF clock, COLORREF date) {
  clockColour_ = clock;
  dateColour_ = date;
  DrawAll();
}

void CCalendarPanel::SetLanguage(int language) {
  language_ = language;
  Recompute();
}

void CCalendarPanel::Recompute() { Recompute(clock_.LocalTime()); }

void CCalendarPanel::Recompute(const SYSTEMTIME& now) {
  ComputeTexts(now);
  DrawAll();
}

void CCalendarPanel::OnTick() {
  const SYSTEMTIME now = clock_.LocalTime();
  // Any difference counts, so a clock set back to an earlier day recomputes just as midnight does.
  if (!SameDate(now, today_)) {
    Recompute(now);
    return;
  }
  today_ = now;
  clockText_ = FormatClock(now.wHour, now.wMinute, use24Hour_);
  DrawClock();
}

bool CCalendarPanel::SetClock(DWORD value) {
  // Starting from the current time keeps the date and seconds, as the value carries neither.
  SYSTEMTIME time = clock_.LocalTime();
  time.wHour = static_cast<WORD>((value >> 8) & 0xFF);
  time.wMinute = static_cast<WORD>(value & 0xFF);
  // The range checks come first, so the clock is not asked to store an hour such as 0x1A (26). The
  // dial flag changes after success alone.
  if (time.wHour > 23 || time.wMinute > 59 || !clock_.SetLocalTime(time)) return false;
  use24Hour_ = ((value >> 16) & 0xFF) != 0;
  Recompute();
  return true;
}

std::wstring CCalendarPanel::MonthName(int month) const {
  if (month < 1 || month > 12) return {};
  return CVemoSkins::GetString(31 + month);
}

std::wstring CCalendarPanel::WeekdayName(int weekday) const {
  if (weekday < 0 || weekday > 6) return {};
  if (language_ == kLangPersian) return GetLangString(0, 25 + weekday);
  return CVemoSkins::GetString(25 + weekday);
}

void CCalendarPanel::ComputeTexts(const SYSTEMTIME& now) {
  today_ = now;
  const int year = now.wYear, month = now.wMonth, day = now.wDay;
  if (IsValidDate(year, month, day)) {
    weekday_ = Weekday(year, month, day);
    firstWeekday_ = Weekday(year, month, 1);
  } else {
    // The remainder keeps the index within 0..6, the range WeekdayName accepts. With no valid date
    // the first weekday is unknown.
    weekday_ = now.wDayOfWeek % 7;
    firstWeekday_ = -2;
  }
  lunar_ = ConvertToLunar(year, month, day);
  const std::wstring weekdayName = WeekdayName(weekday_);
  dateText_ = FormatDateLine(language_, year, month, day, MonthName(month), weekdayName);
  SecondLineInput second;
  second.language = language_;
  second.year = year;
  second.month = month;
  second.day = day;
  second.firstWeekday = firstWeekday_;
  second.lunar = lunar_;
  second.weekdayName = weekdayName;
  secondText_ = FormatSecondLine(second);
  clockText_ = FormatClock(now.wHour, now.wMinute, use24Hour_);
  dateLineColour_ =
      static_cast<COLORREF>(DateLineColour(language_, FindHoliday(year, month, day, firstWeekday_), dateColour_));
}
