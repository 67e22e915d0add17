// Builds the calendar's tables from their sources: the lunar months from ICU's Chinese calendar
// and the solar terms from the Sun's apparent longitude, in Beijing time (UTC+8).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vemo::lunargen {

// A lunar date as ICU's Chinese calendar gives it.
struct ChineseDay {
  int year = 0;  // the Gregorian year in which the lunar year began
  int month = 0;
  int day = 0;
  bool leap = false;
};

// One ICU Chinese calendar, reused for many look-ups (making one is slow).
class IcuChineseCalendar {
 public:
  IcuChineseCalendar();
  ~IcuChineseCalendar();
  IcuChineseCalendar(const IcuChineseCalendar&) = delete;
  IcuChineseCalendar& operator=(const IcuChineseCalendar&) = delete;

  // The lunar date of a Gregorian date (proleptic, any year ICU knows).
  ChineseDay ToChinese(int year, int month, int day);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The moment a solar term begins, in Beijing time.
struct TermMoment {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

// Term `index` 0..23 of a Gregorian year (0 = the first term of January, at apparent longitude
// 285 degrees; each further term 15 degrees on).
TermMoment SolarTermMoment(int year, int index);

// The word of a lunar year in the table's encoding, from ICU.
std::uint32_t LunarInfoWord(IcuChineseCalendar& calendar, int lunarYear);
// The row of a Gregorian year: per month, 15 - day of the first term in the high nibble and day of
// the second term - 15 in the low nibble.
std::array<std::uint8_t, 12> SolarTermRow(int year);

// The whole generated file: LunarInfoTable for 1900..2049 and SolarTermTable for 1901..2050.
std::string GenerateTables();

}  // namespace vemo::lunargen
