/*
 * Tests calendar conversion first, then a fake clock, then the real one. The calendar cases use
 * plain conversion functions, and the fake clock is an object local to its test. The real-clock
 * tests share the one SystemClock of the process, reached directly or through the Win32-style
 * calls. Setting a zone there also changes TZ for the whole process, so the zone test works in its
 * own session and puts TZ back at the end.
 */
#include <sys/clock.h>

#include <base/error.h>

#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include <cstdlib>
#include <string>

namespace {

// Leaves wDayOfWeek at 0, so a weekday seen after a round trip was worked out from the date.
SYSTEMTIME Make(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  t.wMilliseconds = ms;
  return t;
}

TEST(Calendar, ConvertsBothWaysAndGivesTheWeekday) {
  const struct {
    SYSTEMTIME time;
    long long ms;
    WORD weekday;
  } cases[] = {
      {Make(1970, 1, 1), 0, 4},
      {Make(2009, 1, 1), 1230768000000LL, 4},
      {Make(2000, 2, 29, 12, 30, 15, 250), 951827415250LL, 2},
      {Make(2038, 1, 19, 3, 14, 8), 2147483648000LL, 2},
      {Make(2100, 3, 1), 4107542400000LL, 1},
      {Make(1601, 1, 1), -11644473600000LL, 1},
  };
  for (const auto& c : cases) {
    long long ms = 0;
    ASSERT_TRUE(vemo::SystemTimeToUnixMilliseconds(c.time, ms)) << c.ms;
    EXPECT_EQ(ms, c.ms);
    const SYSTEMTIME back = vemo::UnixMillisecondsToSystemTime(c.ms);
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.weekday) << c.ms;
  }
}

// 1900 is divisible by 100 but not by 400, so it has no February 29, while 2000 has one.
// 1600-12-31 is the day before the earliest date accepted above.
TEST(Calendar, RefusesImpossibleDates) {
  long long ms = 0;
  for (const SYSTEMTIME& t :
       {Make(2009, 2, 29), Make(1900, 2, 29), Make(2009, 13, 1), Make(2009, 0, 1), Make(2009, 4, 31),
        Make(2009, 1, 1, 24), Make(2009, 1, 1, 0, 60), Make(2009, 1, 1, 0, 0, 0, 1000), Make(1600, 12, 31)}) {
    EXPECT_FALSE(vemo::SystemTimeToUnixMilliseconds(t, ms)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
  }
  EXPECT_TRUE(vemo::SystemTimeToUnixMilliseconds(Make(2000, 2, 29), ms));
}

TEST(FakeClock, MovesOnlyWhenTold) {
  vemo::FakeClock clock;
  clock.SetTickCount(0xFFFFFF00u);
  clock.SetSystemTime(Make(2024, 12, 31, 23, 59, 59, 900));
  clock.SetUtcOffsetMinutes(8 * 60);
  // 23:59:59.900 UTC plus 480 minutes is 07:59:59.900 on January 1.
  EXPECT_EQ(clock.LocalTime().wDay, 1);
  EXPECT_EQ(clock.LocalTime().wHour, 7);

  // 0x200 is 512 ms: 900 + 512 carries into the new year and leaves 412 ms, while the tick count
  // passes 2^32 and restarts at 0x100.
  clock.Advance(0x200);
  EXPECT_EQ(clock.TickCount(), 0x100u);  // wraps like GetTickCount
  EXPECT_EQ(clock.SystemTime().wYear, 2025);
  EXPECT_EQ(clock.SystemTime().wMilliseconds, 412);

  // 08:00 local less the 480 minutes is 00:00 UTC. Both refused settings below must leave this
  // year 2009 in place.
  ASSERT_TRUE(clock.SetLocalTime(Make(2009, 1, 1, 8)));
  EXPECT_EQ(clock.SystemTime().wHour, 0);
  EXPECT_FALSE(clock.SetLocalTime(Make(2009, 2, 31)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  clock.SetSettingPermitted(false);
  EXPECT_FALSE(clock.SetLocalTime(Make(2010, 1, 1)));
  EXPECT_EQ(GetLastError(), ERROR_PRIVILEGE_NOT_HELD);
  EXPECT_EQ(clock.SystemTime().wYear, 2009);
}

TEST(SystemClock, ZoneByIanaIdChangesLocalTime) {
  const vemo::test::ScopedSession session;  // the zone is saved in the session's clock state
  const char* old = std::getenv("TZ");
  // Copied because setting the zone calls setenv, which may invalidate the pointer from getenv;
  // afterwards old only tells whether TZ was set.
  const std::string saved = old ? old : "";
  vemo::Clock& clock = vemo::GetSystemClock();
  ASSERT_TRUE(clock.SetTimeZone("Asia/Shanghai"));
  EXPECT_EQ(clock.TimeZone(), "Asia/Shanghai");
  const SYSTEMTIME utc = clock.SystemTime();
  const SYSTEMTIME local = clock.LocalTime();
  EXPECT_EQ((utc.wHour + 8) % 24, local.wHour);  // no daylight saving there

  for (const char* bad : {"Nowhere/Atlantis", "../../etc/passwd", "/etc/localtime", "Asia/Shanghai;rm"}) {
    EXPECT_FALSE(clock.SetTimeZone(bad)) << bad;
  }
  EXPECT_EQ(clock.TimeZone(), "Asia/Shanghai");
  // The empty id hands local time back to the host's zone.
  ASSERT_TRUE(clock.SetTimeZone(""));
  EXPECT_NE(clock.TimeZone(), "Asia/Shanghai");
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(SystemClock, TicksAreMonotonicAndSleepWaitsAtLeastItsTime) {
  const DWORD start = GetTickCount();
  Sleep(30);
  // Unsigned subtraction stays right even if the tick count wraps between the two reads.
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 29u);
  EXPECT_LT(elapsed, 10'000u);
  Sleep(0);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_GE(now.wYear, 2024);
}

TEST(SystemClock, SetLocalTimeRefusesAnInvalidTimeWithoutTouchingTheClock) {
  // A valid time is never set from a test: the host's clock is not ours to change.
  const SYSTEMTIME bad = Make(2009, 2, 30);
  EXPECT_FALSE(SetLocalTime(&bad));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Null is refused by the global function, before the clock object is reached.
  EXPECT_FALSE(SetLocalTime(nullptr));
}

}  // namespace
