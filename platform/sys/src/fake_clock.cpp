/*
 * Implements the test clock as a tick count and a UTC time in milliseconds, both held until a call
 * changes them. Local time is not stored: it is the UTC time plus the offset, worked out at each
 * read. One mutex guards all the fields, so a test can move the clock while other threads read it.
 */
#include <sys/clock.h>

#include <base/error.h>

namespace vemo {

FakeClock::FakeClock() {
  // 1 January 2009, 00:00 UTC: the date the system falls back to on a clock that was never set.
  SYSTEMTIME start{};
  start.wYear = 2009;
  start.wMonth = 1;
  start.wDay = 1;
  SystemTimeToUnixMilliseconds(start, utcMilliseconds_);
}

DWORD FakeClock::TickCount() const {
  std::lock_guard lock(mutex_);
  return ticks_;
}

SYSTEMTIME FakeClock::SystemTime() const {
  std::lock_guard lock(mutex_);
  return UnixMillisecondsToSystemTime(utcMilliseconds_);
}

SYSTEMTIME FakeClock::LocalTime() const {
  std::lock_guard lock(mutex_);
  return UnixMillisecondsToSystemTime(utcMilliseconds_ + offsetMinutes_ * 60'000LL);
}

bool FakeClock::SetLocalTime(const SYSTEMTIME& local) {
  long long ms = 0;
  if (!SystemTimeToUnixMilliseconds(local, ms)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // An invalid time is reported ahead of a missing permission, since it was checked first.
  std::lock_guard lock(mutex_);
  if (!settingPermitted_) {
    SetLastError(ERROR_PRIVILEGE_NOT_HELD);
    return false;
  }
  // Removes the offset to get UTC: at 480 minutes, 08:00 local is stored as 00:00.
  utcMilliseconds_ = ms - offsetMinutes_ * 60'000LL;
  return true;
}

std::string FakeClock::TimeZone() const {
  std::lock_guard lock(mutex_);
  return zone_;
}

bool FakeClock::SetTimeZone(const std::string& ianaId) {
  std::lock_guard lock(mutex_);
  // Changes the name only; local time still follows offsetMinutes_.
  zone_ = ianaId.empty() ? "UTC" : ianaId;
  return true;
}

void FakeClock::SetTickCount(DWORD ticks) {
  std::lock_guard lock(mutex_);
  ticks_ = ticks;
}

void FakeClock::Advance(DWORD milliseconds) {
  std::lock_guard lock(mutex_);
  // Ticks wrap at 32 bits while the 64-bit time runs on.
  ticks_ += milliseconds;
  utcMilliseconds_ += milliseconds;
}

void FakeClock::SetSystemTime(const SYSTEMTIME& utc) {
  long long ms = 0;
  // An invalid time leaves the clock as it was.
  if (!SystemTimeToUnixMilliseconds(utc, ms)) return;
  std::lock_guard lock(mutex_);
  utcMilliseconds_ = ms;
}

void FakeClock::SetUtcOffsetMinutes(int minutes) {
  std::lock_guard lock(mutex_);
  offsetMinutes_ = minutes;
}

void FakeClock::SetSettingPermitted(bool permitted) {
  std::lock_guard lock(mutex_);
  settingPermitted_ = permitted;
}

}  // namespace vemo
