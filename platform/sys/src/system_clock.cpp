// The real clock: CLOCK_MONOTONIC ticks; CLOCK_REALTIME time moved by the session's offset, in the
// session's zone.
#include <sys/clock.h>

#include <base/atomic_file.h>
#include <base/error.h>
#include <base/vpath.h>
#include <sys/clock_state.h>

#include <fcntl.h>

#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

namespace vemo {

namespace {

// Guards TZ and tzset(): the zone is process-wide.
std::mutex& ZoneMutex() {
  static std::mutex mutex;
  return mutex;
}

// The zone this process last put into TZ from the session's state (guarded by ZoneMutex); empty
// while the process follows the host's zone.
std::string& AppliedZone() {
  static std::string zone;
  return zone;
}

// TZ as the process was started with, taken before the first zone of the session replaces it, so
// that the host's zone can be followed again (guarded by ZoneMutex).
const std::optional<std::string>& HostTz() {
  static const std::optional<std::string> tz = []() -> std::optional<std::string> {
    const char* value = std::getenv("TZ");
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }();
  return tz;
}

std::filesystem::path ZoneInfoDir() {
  const char* dir = std::getenv("TZDIR");
  return (dir && *dir) ? std::filesystem::path(dir) : std::filesystem::path("/usr/share/zoneinfo");
}

bool ZoneExists(const std::string& id) {
  struct stat info {};
  return IsPlausibleZoneId(id) && stat((ZoneInfoDir() / id).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Makes local time follow the zone; an empty id goes back to the host's zone.
void ApplyZone(const std::string& id) {
  std::lock_guard lock(ZoneMutex());
  if (AppliedZone() == id) return;
  const auto& host = HostTz();
  if (!id.empty()) {
    setenv("TZ", (":" + id).c_str(), 1);
  } else if (host) {
    setenv("TZ", host->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  AppliedZone() = id;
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

std::optional<ClockState> ReadState(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[kClockStateMaxBytes + 1];
  std::size_t used = 0;
  while (used < sizeof buffer) {
    const ssize_t got = ::read(fd, buffer + used, sizeof buffer - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return ParseClockState(std::string_view(buffer, used));
}

SYSTEMTIME ToLocal(long long ms) {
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

}  // namespace

// The session's state as this process last read it, refreshed whenever the file changes.
struct SystemClock::Cache {
  // What tells a rewritten state file from the one read last: the save renames a new file over the
  // old one, so the inode or the change time moves.
  struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    long long changed = 0;
    off_t size = 0;
    bool operator==(const FileIdentity&) const = default;
  };

  static FileIdentity IdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino,
            static_cast<long long>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec, info.st_size};
  }

  std::mutex mutex;
  std::string root;
  std::filesystem::path path;
  std::optional<FileIdentity> identity;
  ClockState state;

  // Rereads the state when the file was replaced since the last look, and follows its zone.
  void Refresh() {
    const std::string nowRoot = VirtualRoot().string();
    if (nowRoot != root || path.empty()) {
      root = nowRoot;
      path = ResolveVirtualPath(kClockStatePath).value_or(std::filesystem::path{});
      identity.reset();
      state = {};
      ApplyZone({});  // a zone of another root is not this one's
    }
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
      identity.reset();
      state.offsetMilliseconds = 0;  // the zone in effect stays: nothing says otherwise
      return;
    }
    const FileIdentity now = IdentityOf(info);
    if (identity && *identity == now) return;
    identity = now;
    state = ReadState(path).value_or(ClockState{});
    ApplyZone(ZoneExists(state.zone) ? state.zone : std::string());
  }

  bool Save(const ClockState& next) {
    Refresh();
    if (path.empty()) return false;  // last error set by the resolver
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!SaveFileAtomically(path, FormatClockState(next))) return false;
    identity.reset();
    Refresh();
    return true;
  }
};

namespace {

SystemClock::Mode ModeFromEnvironment() {
  const char* mode = std::getenv("VEMO_CLOCK");
  return mode != nullptr && std::string_view(mode) == "system" ? SystemClock::Mode::kHost : SystemClock::Mode::kSession;
}

}  // namespace

SystemClock::SystemClock() : SystemClock(ModeFromEnvironment()) {}

SystemClock::SystemClock(Mode mode) : mode_(mode), cache_(std::make_unique<Cache>()) {}

SystemClock::~SystemClock() = default;

long long SystemClock::SessionOffset() const {
  std::lock_guard lock(cache_->mutex);
  cache_->Refresh();
  return mode_ == Mode::kSession ? cache_->state.offsetMilliseconds : 0;
}

DWORD SystemClock::TickCount() const {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms =
      static_cast<unsigned long long>(now.tv_sec) * 1000 + static_cast<unsigned long long>(now.tv_nsec) / 1'000'000;
  return static_cast<DWORD>(ms);
}

SYSTEMTIME SystemClock::SystemTime() const {
  return UnixMillisecondsToSystemTime(RealtimeMilliseconds() + SessionOffset());
}

SYSTEMTIME SystemClock::LocalTime() const { return ToLocal(RealtimeMilliseconds() + SessionOffset()); }

bool SystemClock::SetLocalTime(const SYSTEMTIME& t) {
  long long unused = 0;
  if (!SystemTimeToUnixMilliseconds(t, unused)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard lock(cache_->mutex);
  cache_->Refresh();  // the zone the local time is meant in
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
    std::lock_guard zoneLock(ZoneMutex());
    seconds = mktime(&local);
  }
  if (seconds == static_cast<time_t>(-1)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (mode_ == Mode::kSession) {
    ClockState next = cache_->state;
    next.offsetMilliseconds = static_cast<long long>(seconds) * 1000 + t.wMilliseconds - RealtimeMilliseconds();
    return cache_->Save(next);
  }
  const timespec target{seconds, static_cast<long>(t.wMilliseconds) * 1'000'000};
  if (clock_settime(CLOCK_REALTIME, &target) != 0) {
    SetLastError(errno == EPERM ? ERROR_PRIVILEGE_NOT_HELD : ErrorFromErrno(errno));
    return false;
  }
  return true;
}

std::string SystemClock::TimeZone() const {
  {
    std::lock_guard lock(cache_->mutex);
    cache_->Refresh();
    if (!cache_->state.zone.empty()) return cache_->state.zone;
  }
  std::lock_guard lock(ZoneMutex());
  const auto& tz = HostTz();
  if (tz && !tz->empty()) {
    std::string id = tz->front() == ':' ? tz->substr(1) : *tz;
    const auto at = id.find("zoneinfo/");  // a file of the database named by its path
    return at == std::string::npos ? id : id.substr(at + 9);
  }
  std::error_code error;
  const auto target = std::filesystem::read_symlink("/etc/localtime", error).string();
  const auto at = target.find("zoneinfo/");
  if (!error && at != std::string::npos) return target.substr(at + 9);
  return "UTC";
}

bool SystemClock::SetTimeZone(const std::string& ianaId) {
  if (!ianaId.empty() && !ZoneExists(ianaId)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::lock_guard lock(cache_->mutex);
  cache_->Refresh();
  if (cache_->state.zone != ianaId) {
    ClockState next = cache_->state;
    next.zone = ianaId;
    if (!cache_->Save(next)) return false;
  }
  ApplyZone(ianaId);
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
