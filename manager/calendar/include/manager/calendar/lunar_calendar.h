// The Chinese lunar calendar, the 24 solar terms and the holidays the home screen's calendar shows.
// Pure arithmetic on civil days: no time_t, so every date of the tables works the same on every
// host, and a date outside the tables gets no lunar date instead of a wrong one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vemo::calendar {

// Lunar years covered by LunarInfoTable, and Gregorian years covered by SolarTermTable.
inline constexpr int kFirstLunarYear = 1900;
inline constexpr int kLastLunarYear = 2049;
inline constexpr int kFirstTermYear = 1901;
inline constexpr int kLastTermYear = 2050;

// One word per lunar year 1900..2049: bits 0..3 the leap month (0 = none), bits 4..15 one bit per
// month from month 12 (bit 4) up to month 1 (bit 15), set for 30 days; bit 16 set when the leap
// month has 30 days.
extern const std::array<std::uint32_t, 150> LunarInfoTable;
// One row per year 1901..2050, one byte per month: the month's first solar term falls on day
// 15 - high nibble, its second on day 15 + low nibble (Beijing time).
extern const std::array<std::array<std::uint8_t, 12>, 150> SolarTermTable;

struct LunarDate {
  int year = 0;        // lunar year
  int month = 0;       // 1..12
  int day = 0;         // 1..30
  bool leap = false;   // a day of the year's leap month
  int cyclicYear = 0;  // year - 1864: stem = cyclicYear % 10, branch = cyclicYear % 12
  bool operator==(const LunarDate&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date (negative before it); weekday 0 = Sunday.
long long DaysFromCivil(int year, int month, int day);
int Weekday(int year, int month, int day);
// False for a month outside 1..12 or a day the month does not have.
bool IsValidDate(int year, int month, int day);

// Days of a lunar year, of its month 1..12 and of its leap month (0 without one); 0 for a year
// outside the table.
int LunarYearDays(int year);
int LunarMonthDays(int year, int month);
int LeapMonth(int year);
int LeapMonthDays(int year);

// The lunar date of a Gregorian date; none before 1900-01-31, after the last day of lunar year 2049
// or for an invalid date.
std::optional<LunarDate> ConvertToLunar(int year, int month, int day);

// The index 0..23 of the solar term that falls on the date (0 = the first term of January), or -1.
// Only years 1901..2050 know their terms.
int GetSolarTerm(int year, int month, int day);

// Holiday kinds: 4 major (date shown red), 3 colour day (magenta), 1 minor.
struct Holiday {
  int month;
  int day;
  int kind;
  const wchar_t* name;
};
// Holidays on a weekday of a month: code = week * 10 + weekday (0 = Sunday).
struct WeekdayHoliday {
  int month;
  int code;
  int kind;
  const wchar_t* name;
};
extern const std::array<Holiday, 40> HolidayTable;
extern const std::array<WeekdayHoliday, 3> WeekdayHolidayTable;

struct HolidayMatch {
  int kind;
  const wchar_t* name;
};
// The holiday on a date. `firstWeekday` is the weekday of the month's first day (-2 when unknown,
// which leaves the weekday holidays out). A weekday holiday wins over a fixed one only with a
// higher kind. National Day counts from 1950.
std::optional<HolidayMatch> FindHoliday(int year, int month, int day, int firstWeekday);

}  // namespace vemo::calendar
