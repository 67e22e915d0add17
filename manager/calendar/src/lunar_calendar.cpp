// Lunar dates, solar terms and holidays by civil-day arithmetic.
#include <manager/calendar/lunar_calendar.h>

namespace vemo::calendar {

namespace {

// The first day the table covers: lunar 1900, month 1, day 1.
constexpr int kEpochYear = 1900;
constexpr int kEpochMonth = 1;
constexpr int kEpochDay = 31;
constexpr int kCyclicBase = 1864;
// National Day is kept from its first year.
constexpr int kNationalDayFirstYear = 1950;

bool InTable(int year) { return year >= kFirstLunarYear && year <= kLastLunarYear; }

// The year must have passed InTable: an earlier one would wrap to a huge index, and the array
// access is unchecked.
std::uint32_t Word(int year) { return LunarInfoTable[static_cast<std::size_t>(year - kFirstLunarYear)]; }

}  // namespace

long long DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the very end. January and February
  // therefore belong to the year before.
  const long long y = year - (month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted to round down. That keeps yoe
  // within 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // March is month 0 here. April gives (153 + 2) / 5 = 31, the days of March before it.
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int Weekday(int year, int month, int day) {
  // 1970-01-01 was a Thursday.
  const long long days = DaysFromCivil(year, month, day);
  // Day 0 gives 4, Thursday. Day -1 gives (-1 + 7 + 4) % 7 = 3, Wednesday, so dates before 1970
  // work too.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

bool IsValidDate(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = kDays[month - 1] + (month == 2 && leapYear ? 1 : 0);
  return day <= last;
}

int LeapMonth(int year) { return InTable(year) ? static_cast<int>(Word(year) & 0xF) : 0; }

int LeapMonthDays(int year) {
  // A year outside the table also reports leap month 0, so this check guards the table access
  // below.
  if (LeapMonth(year) == 0) return 0;
  return (Word(year) & 0x10000) ? 30 : 29;
}

int LunarMonthDays(int year, int month) {
  if (!InTable(year) || month < 1 || month > 12) return 0;
  // Month 1 tests bit 15 and month 12 bit 4.
  return (Word(year) & (1u << (16 - month))) ? 30 : 29;
}

int LunarYearDays(int year) {
  if (!InTable(year)) return 0;
  // Twelve months of 29 days make 348, and each set bit adds the thirtieth day. The loop stops
  // above the low four bits, which hold the leap month's number.
  int days = 348;
  for (std::uint32_t bit = 0x8000; bit > 0x8; bit >>= 1) {
    if (Word(year) & bit) ++days;
  }
  return days + LeapMonthDays(year);
}

std::optional<LunarDate> ConvertToLunar(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return std::nullopt;
  // The offset counts from zero: 1900-01-31 gives 0, and 1900-02-01 gives 1, which becomes day 2
  // of month 1.
  long long offset = DaysFromCivil(year, month, day) - DaysFromCivil(kEpochYear, kEpochMonth, kEpochDay);
  if (offset < 0) return std::nullopt;
  int lunarYear = kFirstLunarYear;
  for (; lunarYear <= kLastLunarYear; ++lunarYear) {
    const int days = LunarYearDays(lunarYear);
    if (offset < days) break;
    offset -= days;
  }
  if (lunarYear > kLastLunarYear) return std::nullopt;

  const int leap = LeapMonth(lunarYear);
  for (int m = 1; m <= 12; ++m) {
    const int days = LunarMonthDays(lunarYear, m);
    if (offset < days) return LunarDate{lunarYear, m, static_cast<int>(offset) + 1, false, lunarYear - kCyclicBase};
    offset -= days;
    // A leap month follows the ordinary month whose number it shares, so its days are taken off
    // before the next month is tried.
    if (m == leap) {
      const int leapDays = LeapMonthDays(lunarYear);
      if (offset < leapDays)
        return LunarDate{lunarYear, m, static_cast<int>(offset) + 1, true, lunarYear - kCyclicBase};
      offset -= leapDays;
    }
  }
  return std::nullopt;  // not reached: the year's days were counted from the same months
}

int GetSolarTerm(int year, int month, int day) {
  if (year < kFirstTermYear || year > kLastTermYear || !IsValidDate(year, month, day)) return -1;
  const std::uint8_t code =
      SolarTermTable[static_cast<std::size_t>(year - kFirstTermYear)][static_cast<std::size_t>(month - 1)];
  // A code of 0x96 would put the terms on days 15 - 9 = 6 and 15 + 6 = 21. In February they have
  // indices 2 and 3.
  if (day < 15) return day == 15 - (code >> 4) ? 2 * (month - 1) : -1;
  return day == 15 + (code & 0xF) ? 2 * (month - 1) + 1 : -1;
}

std::optional<HolidayMatch> FindHoliday(int year, int month, int day, int firstWeekday) {
  std::optional<HolidayMatch> found;
  for (const Holiday& h : HolidayTable) {
    if (h.month != month || h.day != day) continue;
    if (month == 10 && day == 1 && year < kNationalDayFirstYear) continue;
    found = HolidayMatch{h.kind, h.name};
    break;
  }
  if (firstWeekday < 0 || day < 1) return found;
  // Days 1..7 are week 1. For 8 May 2011, in a month that began on a Sunday, the week is 14 / 7 =
  // 2 and the weekday 7 % 7 = 0, giving code 20.
  const int week = (day + 6) / 7;
  const int weekday = (day + firstWeekday - 1) % 7;
  const int code = week * 10 + weekday;
  for (const WeekdayHoliday& h : WeekdayHolidayTable) {
    if (h.month != month || h.code != code) continue;
    if (!found || h.kind > found->kind) found = HolidayMatch{h.kind, h.name};
    break;
  }
  return found;
}

}  // namespace vemo::calendar
