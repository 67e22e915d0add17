// The generated tables against their sources: ICU's Chinese calendar for every day they cover, and
// the Sun's apparent longitude for every solar term.
#include <gtest/gtest.h>
#include <lunargen/lunargen.h>
#include <manager/calendar/lunar_calendar.h>

#include <fstream>
#include <sstream>

using namespace vemo::calendar;
namespace gen = vemo::lunargen;

namespace {

// Inverse of DaysFromCivil, with day 0 at 1 January 1970. Years are counted from March so that the
// leap day comes last. For z = 0 the shifted count is 719468, era is 4, doe 135080, yoe 369 and
// doy 306, which gives mp 10 and so 1 January 1970.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // Integer division truncates toward zero, so a negative count is lowered first to round down.
  // This keeps doe within 0 to 146096.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year that began the year before, hence the
  // added 1.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

TEST(LunarTables, CheckedInFileIsWhatTheGeneratorWrites) {
  // Opened in binary so that line endings are compared exactly as they are on disk.
  std::ifstream file(VEMO_LUNAR_TABLES, std::ios::binary);
  ASSERT_TRUE(file) << VEMO_LUNAR_TABLES;
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), gen::GenerateTables()) << "run lunargen to refresh " << VEMO_LUNAR_TABLES;
}

TEST(LunarTables, FirstYearsHaveThePublishedWords) {
  const std::uint32_t published[] = {0x04BD8, 0x04AE0, 0x0A570, 0x054D5, 0x0D260};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LunarInfoTable[static_cast<std::size_t>(i)], published[i]) << 1900 + i;
}

TEST(LunarTables, YearLengthsAddUpToTheCoveredDays) {
  long long total = 0;
  for (int year = kFirstLunarYear; year <= kLastLunarYear; ++year) {
    const int days = LunarYearDays(year);
    // Twelve months of 29 or 30 days give 353 to 355 days, and a leap month raises that to 383 to
    // 385. A wrong year can still have a plausible length, which the sum below can reveal.
    ASSERT_TRUE(days == 353 || days == 354 || days == 355 || days == 383 || days == 384 || days == 385) << year;
    total += days;
  }
  // Lunar 2050 begins on 23 January 2050.
  EXPECT_EQ(total, DaysFromCivil(2050, 1, 23) - DaysFromCivil(1900, 1, 31));
  EXPECT_EQ(LunarYearDays(1899), 0);
  EXPECT_EQ(LunarYearDays(2050), 0);
}

TEST(LunarTables, EveryCoveredDayAgreesWithIcu) {
  gen::IcuChineseCalendar icu;
  const long long first = DaysFromCivil(1900, 1, 31);
  const long long last = DaysFromCivil(2050, 1, 22);
  int mismatches = 0;
  // The last day is included. The walk stops after five mismatches, since one wrong month length
  // would shift the days after it and flood the log.
  for (long long days = first; days <= last && mismatches < 5; ++days) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    const gen::ChineseDay expected = icu.ToChinese(y, m, d);
    const auto lunar = ConvertToLunar(y, m, d);
    // The empty result is tested first, so the comparisons after it can dereference lunar.
    if (!lunar || lunar->year != expected.year || lunar->month != expected.month || lunar->day != expected.day ||
        lunar->leap != expected.leap) {
      ADD_FAILURE() << y << "-" << m << "-" << d << ": ICU " << expected.year << "/" << expected.month << "/"
                    << expected.day << (expected.leap ? " leap" : "");
      ++mismatches;
    }
  }
}

TEST(LunarTables, DatesOutsideTheTableHaveNoLunarDate) {
  EXPECT_FALSE(ConvertToLunar(1900, 1, 30));
  EXPECT_TRUE(ConvertToLunar(2050, 1, 22));
  EXPECT_FALSE(ConvertToLunar(2050, 1, 23));
  // Beyond 2038, where a 32-bit seconds count would have wrapped.
  EXPECT_FALSE(ConvertToLunar(2100, 6, 1));
  // Both dates lie in a covered year, so it is the impossible day or month that is refused, not
  // rolled over into the next one.
  EXPECT_FALSE(ConvertToLunar(2011, 2, 30));
  EXPECT_FALSE(ConvertToLunar(2011, 13, 1));
}

TEST(SolarTerms, EveryTermFallsOnItsAstronomicalDay) {
  for (int year = kFirstTermYear; year <= kLastTermYear; ++year) {
    for (int index = 0; index < 24; ++index) {
      const gen::TermMoment moment = gen::SolarTermMoment(year, index);
      ASSERT_EQ(moment.year, year);
      // Each month holds two terms, so index 18 belongs to month 18 / 2 + 1 = 10. A failure here
      // stops the test, because the lookups below use this month.
      ASSERT_EQ(moment.month, index / 2 + 1) << year << " term " << index;
      EXPECT_EQ(GetSolarTerm(year, moment.month, moment.day), index) << year << " term " << index;
      // The neighbouring days must be empty, which catches a lookup that accepts a term one day
      // early or late.
      EXPECT_EQ(GetSolarTerm(year, moment.month, moment.day - 1), -1) << year << " term " << index;
      EXPECT_EQ(GetSolarTerm(year, moment.month, moment.day + 1), -1) << year << " term " << index;
    }
  }
}

TEST(SolarTerms, ColdDew2011FollowsTheSunNotThePrintedTable) {
  // Printed tables put 寒露 of 2011 on 8 October; the Sun reaches 195 degrees on the 9th, 03:18
  // Beijing time.
  const gen::TermMoment moment = gen::SolarTermMoment(2011, 18);
  EXPECT_EQ(moment.month, 10);
  EXPECT_EQ(moment.day, 9);
  EXPECT_EQ(moment.hour, 3);
  // One minute of tolerance absorbs rounding in the computed moment. The day and hour must match
  // exactly.
  EXPECT_NEAR(moment.minute, 18, 1);
  EXPECT_EQ(GetSolarTerm(2011, 10, 8), -1);
  EXPECT_EQ(GetSolarTerm(2011, 10, 9), 18);
  const std::array<std::uint8_t, 12> row2011{0x95, 0xB4, 0x96, 0xA5, 0x96, 0x97, 0x88, 0x78, 0x78, 0x69, 0x78, 0x87};
  EXPECT_EQ(SolarTermTable[2011 - kFirstTermYear], row2011);
}

TEST(SolarTerms, OnlyYearsOfTheTableHaveTerms) {
  EXPECT_EQ(GetSolarTerm(2011, 1, 6), 0);
  EXPECT_EQ(GetSolarTerm(2011, 1, 20), 1);
  EXPECT_EQ(GetSolarTerm(2011, 2, 4), 2);
  // A year without a row gives -1, the same answer as a day without a term, so a caller cannot
  // tell the two apart.
  EXPECT_EQ(GetSolarTerm(1900, 1, 6), -1);
  EXPECT_EQ(GetSolarTerm(2051, 1, 5), -1);
}
