// The real clock: CLOCK_MONOTONIC ticks, CLOCK_REALTIME time, the process's zone (TZ).
#include <sys/clock.h>

#include <base/error.h>

#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace vemo {

namespace {

// Guards TZ and tzset(): the zone is process-wide.
std::mutex& ZoneMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path ZoneInfoDir() {
  const char* dir = std::getenv("TZDIR");
  return (dir && *dir) ? std::filesystem::path(dir) : std::filesystem::path("/usr/share/zoneinfo");
}

bool IsPlausibleZoneId(const std::string& id) {
  if (id.empty() || id.size() > 64 || id.front() == '/' || id.find("..") != std::string::npos) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                    c == '_' || c == '-' || c == '+';
    if (!ok) return false;
  }
  return true;
}

long long HostMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Tests that compare what a screen shows of the date start the clock of every process they run at
// one moment: VEMO_CLOCK_START, seconds since 1970 UTC. The clock runs on from there.
long long StartOffsetMilliseconds() {
  static const long long offset = [] {
    const char* start = std::getenv("VEMO_CLOCK_START");
    if (start == nullptr || *start == 0) return 0LL;
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(start, &end, 10);
    if (errno != 0 || *end != 0 || seconds < 0 || seconds > 4'102'444'800LL) return 0LL;
    return seconds * 1000 - HostMilliseconds();
  }();
  return offset;
}

long long RealtimeMilliseconds() { return HostMilliseconds() + StartOffsetMilliseconds(); }

}  // namespace

DWORD SystemClock::TickCount() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms =
      static_cast<unsigned long long>(now.tv_sec) * 1000 + static_cast<unsigned long long>(now.tv_nsec) / 1'000'000;
  return static_cast<DWORD>(ms);
}

SYSTEMTIME SystemClock::SystemTime() const { return UnixMillisecondsToSystemTime(RealtimeMilliseconds()); }

SYSTEMTIME SystemClock::LocalTime() const {
  const long long ms = RealtimeMilliseconds();
  const time_t seconds = static_cast<time_t>(ms / 1000);
  tm local{};
  {
    std::lock_guard lock(ZoneMutex());
    localtime_r(&seconds, &local);
  }
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(local.tm_year + 1900);
  t.wMonth = static_cast<WORD>(local.tm_mon + 1);
  t.wDay = static_cast<WORD>(local.tm_mday);
  t.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  t.wHour = static_cast<WORD>(local.tm_hour);
  t.wMinute = static_cast<WORD>(local.tm_min);
  t.wSecond = static_cast<WORD>(local.tm_sec);
  t.wMilliseconds = static_cast<WORD>(ms % 1000);
  return t;
}

bool SystemClock::SetLocalTime(const SYSTEMTIME& t) {
  long long unused = 0;
  if (!SystemTimeToUnixMilliseconds(t, unused)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  tm local{};
  local.tm_year = t.wYear - 1900;
  local.tm_mon = t.wMonth - 1;
  local.tm_mday = t.wDay;
  local.tm_hour = t.wHour;
  local.tm_min = t.wMinute;
  local.tm_sec = t.wSecond;
  local.tm_isdst = -1;
  time_t seconds = 0;
  {
    std::lock_guard lock(ZoneMutex());
    seconds = mktime(&local);
  }
  if (seconds == static_cast<time_t>(-1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const timespec target{seconds, static_cast<long>(t.wMilliseconds) * 1'000'000};
  if (clock_settime(CLOCK_REALTIME, &target) != 0) {
    SetLastError(errno == EPERM ? ERROR_PRIVILEGE_NOT_HELD : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

std::string SystemClock::TimeZone() const {
  std::lock_guard lock(ZoneMutex());
  const char* tz = std::getenv("TZ");
  if (tz && *tz) return std::string(*tz == ':' ? tz + 1 : tz);
  std::error_code error;
  const auto target = std::filesystem::read_symlink("/etc/localtime", error).string();
  const auto at = target.find("zoneinfo/");
  if (!error && at != std::string::npos) return target.substr(at + 9);
  return "UTC";
}

bool SystemClock::SetTimeZone(const std::string& ianaId) {
  struct stat info {};
  if (!IsPlausibleZoneId(ianaId) || stat((ZoneInfoDir() / ianaId).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard lock(ZoneMutex());
  setenv("TZ", (":" + ianaId).c_str(), 1);
  tzset();
  return true;
}

Clock& GetSystemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace vemo

DWORD GetTickCount() { return vemo::GetSystemClock().TickCount(); }

void GetLocalTime(SYSTEMTIME* time) {
  if (time) *time = vemo::GetSystemClock().LocalTime();
}

void GetSystemTime(SYSTEMTIME* time) {
  if (time) *time = vemo::GetSystemClock().SystemTime();
}

BOOL SetLocalTime(const SYSTEMTIME* time) {
  if (!time) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return vemo::GetSystemClock().SetLocalTime(*time) ? TRUE : FALSE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}
