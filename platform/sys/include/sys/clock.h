// Time: monotonic ticks, local and universal time, setting the clock, the time zone.
//
// Logic that depends on time takes a Clock& so that tests can drive it with FakeClock; the
// Win32-style free functions use the system clock.
#pragma once

#include <base/wintypes.h>

#include <memory>
#include <mutex>
#include <string>

namespace vemo {

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds on the monotonic clock; wraps after 49.7 days like GetTickCount.
  virtual DWORD TickCount() const = 0;
  virtual SYSTEMTIME LocalTime() const = 0;
  virtual SYSTEMTIME SystemTime() const = 0;
  // Sets the clock from a local time. False (last error set) when the time is invalid or
  // setting the clock is not permitted.
  virtual bool SetLocalTime(const SYSTEMTIME& local) = 0;
  // The IANA id of the zone local time is taken in ("Asia/Shanghai"). Until a zone is set, the
  // host's zone as the C library sees it: TZ, else /etc/localtime.
  virtual std::string TimeZone() const = 0;
  // False (ERROR_INVALID_PARAMETER) for an id the zone database does not know. The empty id goes
  // back to the host's zone.
  virtual bool SetTimeZone(const std::string& ianaId) = 0;
};

// The real clock. The host's clock is not a program's to set, so by default the clock is the
// session's: the host's time plus an offset, in a zone, both kept in the session's state file
// (clock_state.h) that every process of the session follows at once. With VEMO_CLOCK=system,
// SetLocalTime sets the host's clock instead where the process may (CAP_SYS_TIME) and fails with
// ERROR_PRIVILEGE_NOT_HELD otherwise. Ticks are monotonic in both modes.
class SystemClock final : public Clock {
 public:
  enum class Mode { kSession, kHost };
  // The mode from VEMO_CLOCK ("system" gives kHost).
  SystemClock();
  explicit SystemClock(Mode mode);
  ~SystemClock() override;

  DWORD TickCount() const override;
  SYSTEMTIME LocalTime() const override;
  SYSTEMTIME SystemTime() const override;
  bool SetLocalTime(const SYSTEMTIME& local) override;
  std::string TimeZone() const override;
  bool SetTimeZone(const std::string& ianaId) override;

 private:
  struct Cache;
  long long SessionOffset() const;
  Mode mode_;
  std::unique_ptr<Cache> cache_;
};

// The process's system clock.
Clock& GetSystemClock();

// A clock for tests: ticks and time move only when told. The zone is a fixed UTC offset.
class FakeClock final : public Clock {
 public:
  FakeClock();

  DWORD TickCount() const override;
  SYSTEMTIME LocalTime() const override;
  SYSTEMTIME SystemTime() const override;
  bool SetLocalTime(const SYSTEMTIME& local) override;
  std::string TimeZone() const override;
  bool SetTimeZone(const std::string& ianaId) override;

  void SetTickCount(DWORD ticks);
  // Moves ticks and time forward together.
  void Advance(DWORD milliseconds);
  void SetSystemTime(const SYSTEMTIME& utc);
  void SetUtcOffsetMinutes(int minutes);
  // Makes SetLocalTime fail with ERROR_PRIVILEGE_NOT_HELD, as on a host that forbids it.
  void SetSettingPermitted(bool permitted);

 private:
  mutable std::mutex mutex_;
  DWORD ticks_ = 0;
  long long utcMilliseconds_ = 0;  // since 1970-01-01
  int offsetMinutes_ = 0;
  std::string zone_ = "UTC";
  bool settingPermitted_ = true;
};

// Calendar helpers shared by the clocks. Milliseconds since 1970-01-01 00:00 of a SYSTEMTIME, or
// false when the fields do not form a real date and time.
bool SystemTimeToUnixMilliseconds(const SYSTEMTIME& time, long long& milliseconds);
SYSTEMTIME UnixMillisecondsToSystemTime(long long milliseconds);

}  // namespace vemo

DWORD GetTickCount();
void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);
BOOL SetLocalTime(const SYSTEMTIME* time);
// Sleeps for at least the given milliseconds; 0 yields the processor.
void Sleep(DWORD milliseconds);
