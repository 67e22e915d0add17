#include <confiva/time_settings.h>

#include <sys/clock.h>

#include <utility>

namespace vemo::confiva {

bool DateExists(int year, int month, int day) {
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  long long ms = 0;
  if (!SystemTimeToUnixMilliseconds(t, ms)) return false;
  const SYSTEMTIME back = UnixMillisecondsToSystemTime(ms);
  return back.wYear == t.wYear && back.wMonth == t.wMonth && back.wDay == t.wDay;
}

int LastDayOfMonth(int year, int month) {
  for (int day : {31, 30, 29, 28}) {
    if (DateExists(year, month, day)) return day;
  }
  return 28;
}

void StepTimeField(SYSTEMTIME& t, TimeField field, bool up) {
  switch (field) {
    case TimeField::kYear:
      if (up) {
        t.wYear = (t.wYear >= kLastYear || t.wYear < kFirstYear) ? kFirstYear : static_cast<WORD>(t.wYear + 1);
      } else {
        t.wYear = (t.wYear <= kFirstYear || t.wYear > kLastYear) ? kLastYear : static_cast<WORD>(t.wYear - 1);
      }
      break;
    case TimeField::kMonth:
      if (up) {
        t.wMonth = t.wMonth >= 12 ? 1 : static_cast<WORD>(t.wMonth + 1);
      } else {
        t.wMonth = t.wMonth <= 1 ? 12 : static_cast<WORD>(t.wMonth - 1);
      }
      break;
    case TimeField::kDay:
      if (up) {
        t.wDay = DateExists(t.wYear, t.wMonth, t.wDay + 1) ? static_cast<WORD>(t.wDay + 1) : 1;
      } else {
        t.wDay = t.wDay > 1 ? static_cast<WORD>(t.wDay - 1) : static_cast<WORD>(LastDayOfMonth(t.wYear, t.wMonth));
      }
      return;
    case TimeField::kHour:
      t.wHour = up ? static_cast<WORD>((t.wHour + 1) % 24) : static_cast<WORD>((t.wHour + 23) % 24);
      return;
    case TimeField::kMinute:
      t.wMinute = up ? static_cast<WORD>((t.wMinute + 1) % 60) : static_cast<WORD>((t.wMinute + 59) % 60);
      return;
  }
  // 31 March, one month on, is 30 April: a date that cannot be set is never shown.
  const int last = LastDayOfMonth(t.wYear, t.wMonth);
  if (t.wDay > last) t.wDay = static_cast<WORD>(last);
}

TimeSettings::TimeSettings(TimeApplyParts parts) : parts_(std::move(parts)) { time_ = parts_.localTime(); }

void TimeSettings::Refresh() {
  if (!edited_) time_ = parts_.localTime();
}

void TimeSettings::Step(TimeField field, bool up) {
  StepTimeField(time_, field, up);
  edited_ = true;
  fieldStepped_ = true;
}

void TimeSettings::ZoneChosen() {
  edited_ = true;
  zoneChosen_ = true;
}

bool TimeSettings::Apply(int zone) {
  if (!edited_) return false;
  // The zone first, so that the time the user sees is the time meant in the zone they chose. Only
  // a zone the user chose is stored: a unit set to the time alone goes on following the host's zone.
  if (zoneChosen_ && zone >= 0) parts_.setTimeZone(zone);
  if (fieldStepped_) {
    SYSTEMTIME set = time_;
    set.wSecond = 0;
    set.wMilliseconds = 0;
    parts_.setLocalTime(set);
  }
  clockSet_ = true;
  edited_ = false;
  fieldStepped_ = false;
  zoneChosen_ = false;
  time_ = parts_.localTime();
  parts_.saveParams();
  return true;
}

}  // namespace vemo::confiva
