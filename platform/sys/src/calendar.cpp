// Civil-date arithmetic between SYSTEMTIME and milliseconds since 1970 (proleptic Gregorian).
#include <sys/clock.h>

namespace vemo {

namespace {

constexpr long long kMsPerDay = 86'400'000;

// Counts days from 1970-01-01 using years that begin on 1 March, which puts the leap day last.
// Each 400-year era has 146097 days. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and
// doe 135080; 4 * 146097 + 135080 - 719468 is 0.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing, so the last day of a leap year stays in its year: doe
  // 1460 gives 1459 / 365 = 3, not 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// The month must be 1 to 12, as it indexes the table.
unsigned DaysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool SystemTimeToUnixMilliseconds(const SYSTEMTIME& t, long long& milliseconds) {
  // The month is tested before DaysInMonth is called with it. The day of the week is not examined,
  // and a refused time leaves milliseconds untouched.
  if (t.wYear < 1601 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 || t.wDay > DaysInMonth(t.wYear, t.wMonth) ||
      t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999) {
    return false;
  }
  const long long days = DaysFromCivil(t.wYear, t.wMonth, t.wDay);
  milliseconds = days * kMsPerDay + ((t.wHour * 60LL + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
  return true;
}

SYSTEMTIME UnixMillisecondsToSystemTime(long long milliseconds) {
  long long days = milliseconds / kMsPerDay;
  long long rest = milliseconds % kMsPerDay;
  // Division truncates toward zero, so times before 1970 need a borrowed day: -1 becomes day -1
  // with 86399999 ms left, 23:59:59.999 on 31 December 1969.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  long long year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  t.wHour = static_cast<WORD>(rest / 3'600'000);
  t.wMinute = static_cast<WORD>(rest / 60'000 % 60);
  t.wSecond = static_cast<WORD>(rest / 1000 % 60);
  t.wMilliseconds = static_cast<WORD>(rest % 1000);
  return t;
}

}  // namespace vemo
