// The texts of the calendar panel: date line, second line and clock, by language. The month and
// weekday names come from the caller (skin texts), so these stay pure and testable.
#pragma once

#include <manager/calendar/lunar_calendar.h>

#include <string>

namespace vemo::calendar {

inline constexpr int kLangEnglish = 0;
inline constexpr int kLangChinese = 1;
inline constexpr int kLangPersian = 14;
inline constexpr int kLangHebrew = 16;

// "正月", "二月" .. "十二月", with "闰" before a leap month.
std::wstring LunarMonthText(int month, bool leap);
// "初一" .. "初十", "十一" .. "十九", "二十", "廿一" .. "廿九", "三十".
std::wstring LunarDayText(int day);
// The stems, branches, zodiac animals and solar-term names.
wchar_t HeavenlyStem(int cyclicYear);
wchar_t EarthlyBranch(int cyclicYear);
wchar_t ZodiacAnimal(int lunarYear);
std::wstring SolarTermName(int index);

// The Gregorian date line in the language's format.
std::wstring FormatDateLine(int language, int year, int month, int day, const std::wstring& monthName,
                            const std::wstring& weekdayName);

// The second line. Chinese: an optional holiday or solar-term prefix and "农历" with the lunar
// date, or the weekday when the date has no lunar date; Hebrew: empty; the others: the weekday.
struct SecondLineInput {
  int language = kLangEnglish;
  int year = 0;
  int month = 0;
  int day = 0;
  int firstWeekday = -2;
  std::optional<LunarDate> lunar;
  std::wstring weekdayName;
};
std::wstring FormatSecondLine(const SecondLineInput& input);

// "%02d:%02d", or with AM/PM on the 12-hour clock, where noon and midnight read 12.
std::wstring FormatClock(int hour, int minute, bool use24Hour);

// The date line's colour: holidays of kind 3 and 4 colour it for English and Chinese.
unsigned long DateLineColour(int language, std::optional<HolidayMatch> holiday, unsigned long dateColour);

}  // namespace vemo::calendar
