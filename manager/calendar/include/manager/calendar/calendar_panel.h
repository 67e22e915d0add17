// CCalendarPanel: the top of the home screen. The Gregorian date in the language's format, a second
// line with the weekday or the Chinese lunar date, and a large clock, drawn into a 780x150 surface
// over the home screen's background and copied to the owner when it paints.
#pragma once

#include <gui/mem_surface.h>
#include <manager/calendar/calendar_layout.h>
#include <manager/calendar/lunar_calendar.h>
#include <mfc/gdiobj.h>
#include <mfc/wnd.h>
#include <sys/clock.h>

#include <optional>
#include <string>

class CCalendarPanel {
 public:
  // The clock gives the local date and time; it must outlive the panel.
  explicit CCalendarPanel(vemo::Clock& clock = vemo::GetSystemClock());
  CCalendarPanel(const CCalendarPanel&) = delete;
  CCalendarPanel& operator=(const CCalendarPanel&) = delete;
  ~CCalendarPanel();

  // Makes the surface at (x, y) of the owner, copying its background from `background` (the owner's
  // screen buffer, not owned), starts timer 401 on the owner and computes everything. The owner
  // may be null (no timer, no invalidation), as in tests.
  BOOL Create(CWnd* owner, int x, int y, CDC* background);
  void Destroy();

  void SetColours(COLORREF clock, COLORREF date);
  // Stores the language and recomputes.
  void SetLanguage(int language);
  // Reads the local date (or takes the one given), and redraws everything.
  void Recompute();
  void Recompute(const SYSTEMTIME& now);
  // Timer 401: only the clock is redrawn while the date stays; a new date recomputes everything.
  void OnTick();
  // CORE_CMD_SET_CLOCK: hour in bits 8..15, minute in bits 0..7, the 24-hour flag in bits 16..23.
  // False (nothing changed) when the clock refuses the time.
  bool SetClock(DWORD value);
  // Copies the panel to the owner's context at its place.
  void Paint(CDC* dc);

  CRect GetRect() const { return rect_; }
  CDC* GetSurfaceDC() { return surface_.GetDC(); }
  int GetLanguage() const { return language_; }
  bool Is24Hour() const { return use24Hour_; }
  const SYSTEMTIME& GetDate() const { return today_; }
  std::optional<vemo::calendar::LunarDate> GetLunarDate() const { return lunar_; }
  int GetFirstWeekday() const { return firstWeekday_; }
  // The texts drawn at the last redraw.
  const std::wstring& GetDateText() const { return dateText_; }
  const std::wstring& GetSecondLineText() const { return secondText_; }
  const std::wstring& GetClockText() const { return clockText_; }
  COLORREF GetDateLineColour() const { return dateLineColour_; }

  // The month name (skin texts 32..43) and weekday name (25..31, from the lang library for
  // language 14) in the panel's language.
  std::wstring MonthName(int month) const;
  std::wstring WeekdayName(int weekday) const;

 private:
  void CreateFonts();
  void ComputeTexts(const SYSTEMTIME& now);
  void DrawAll();
  void DrawClock();
  void DrawBackground(const RECT& rect);
  void DrawShadowText(const std::wstring& text, const RECT& rect, CFont* font, COLORREF colour, int shadow,
                      UINT format);
  void InvalidateOwner(const RECT& panelRect);

  vemo::Clock& clock_;
  CWnd* owner_ = nullptr;
  CDC* background_ = nullptr;
  CRect rect_;
  CMemSurface surface_;
  CFont dateFont_;         // 30 px, 600: date line (and the Hebrew clock)
  CFont secondFont_;       // 24 px, 600: the Chinese second line
  CFont chineseDateFont_;  // 30 px, 600
  CFont clockFont_;        // 50 px, 700
  CFont smallFont_;        // 16 px, 400, GB2312
  CFont tinyFont_;         // 15 px, 400
  COLORREF clockColour_ = vemo::calendar::kDefaultTextColour;
  COLORREF dateColour_ = vemo::calendar::kDefaultTextColour;
  int language_ = 0;
  bool use24Hour_ = true;
  bool timerStarted_ = false;
  SYSTEMTIME today_{};
  int weekday_ = 0;
  std::optional<vemo::calendar::LunarDate> lunar_;
  int firstWeekday_ = -2;
  std::wstring dateText_;
  std::wstring secondText_;
  std::wstring clockText_;
  COLORREF dateLineColour_ = vemo::calendar::kDefaultTextColour;
};
