// Lunar dates, holidays and the panel's texts for the dates that matter.
#include <gtest/gtest.h>
#include <manager/calendar/calendar_text.h>

using namespace vemo::calendar;

namespace {

// Builds the input from the date alone, so each call runs the weekday, lunar conversion and
// formatting code together. The result of ConvertToLunar is passed on unchecked: a date outside
// the table reaches FormatSecondLine without a lunar date, which is the case where the weekday
// argument becomes visible.
std::wstring ChineseSecondLine(int y, int m, int d, const std::wstring& weekday = L"星期") {
  SecondLineInput in;
  in.language = kLangChinese;
  in.year = y;
  in.month = m;
  in.day = d;
  in.firstWeekday = Weekday(y, m, 1);
  in.lunar = ConvertToLunar(y, m, d);
  in.weekdayName = weekday;
  return FormatSecondLine(in);
}

}  // namespace

TEST(LunarDate, FirstDayOfTheTableIsNewYear1900) {
  // The last field is the lunar year minus 1864, which fixes its place in the sixty-year cycle:
  // 1900 gives 36, and 36 % 10 = 6 and 36 % 12 = 0 select 庚 and 子.
  EXPECT_EQ(ConvertToLunar(1900, 1, 31), (LunarDate{1900, 1, 1, false, 36}));
}

TEST(LunarDate, KnownDates) {
  struct Case {
    int y, m, d;
    LunarDate expected;
  } const cases[] = {
      {2011, 2, 3, {2011, 1, 1, false, 147}},    // new year 辛卯
      {2011, 2, 2, {2010, 12, 30, false, 146}},  // eve: a 30-day twelfth month
      {2020, 5, 23, {2020, 4, 1, true, 156}},    // first day of leap month 4
      {2020, 6, 20, {2020, 4, 29, true, 156}},   {2020, 6, 21, {2020, 5, 1, false, 156}},
      {2049, 12, 31, {2049, 12, 7, false, 185}},
  };
  // The cases sit on both sides of a boundary. Leap month 4 of 2020 runs 29 days, from 23 May to
  // 20 June, and the next day must be month 5 with the leap flag cleared again. The cycle number
  // follows the lunar year, so 2 February 2011 still has 146.
  for (const Case& c : cases) EXPECT_EQ(ConvertToLunar(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
}

TEST(CalendarText, NewYear2011InChinese) {
  EXPECT_EQ(ChineseSecondLine(2011, 2, 3), L"农历辛卯兔年正月初一");
  EXPECT_EQ(FormatDateLine(kLangChinese, 2011, 2, 3, L"二月", L"星期四"), L"2011年2月3日 星期四");
}

TEST(CalendarText, LeapMonthAndDayTexts) {
  EXPECT_EQ(ChineseSecondLine(2020, 5, 23), L"农历庚子鼠年闰四月初一");
  EXPECT_EQ(LunarMonthText(11, false), L"十一月");
  EXPECT_EQ(LunarMonthText(12, true), L"闰十二月");
  // The days where the wording changes: 初 leads days 1 to 10, 廿 leads 21 to 29, while 20 and 30
  // are written as whole tens.
  const std::pair<int, const wchar_t*> days[] = {{1, L"初一"},  {10, L"初十"}, {11, L"十一"}, {19, L"十九"},
                                                 {20, L"二十"}, {21, L"廿一"}, {29, L"廿九"}, {30, L"三十"}};
  for (const auto& [day, text] : days) EXPECT_EQ(LunarDayText(day), text) << day;
}

TEST(CalendarText, SolarTermAndHolidayPrefixes) {
  // Only the prefix is compared: two characters of the term and the separator. The lunar text
  // after it is covered by the tests above.
  EXPECT_EQ(ChineseSecondLine(2011, 1, 6).substr(0, 3), L"小寒·");
  // 1 May 2011 is both 立夏's month and Labour Day: the holiday is shown.
  EXPECT_EQ(ChineseSecondLine(2011, 5, 1).substr(0, 4), L"劳动节·");
  // One day after the term there is neither term nor holiday, so the line starts directly with the
  // lunar date.
  EXPECT_EQ(ChineseSecondLine(2011, 1, 7).substr(0, 2), L"农历");
}

TEST(CalendarText, BeyondTheTableTheChineseLineShowsTheWeekday) {
  // Lunar 2049 ends on 22 January 2050, so this date has no lunar form and the weekday name stands
  // alone, without a trailing space.
  EXPECT_EQ(ChineseSecondLine(2050, 6, 2, L"星期四"), L"星期四");
  EXPECT_EQ(ChineseSecondLine(2050, 6, 2, L"星期四").find(L"农历"), std::wstring::npos);
}

TEST(Holidays, FixedAndWeekdayRows) {
  // 8 May 2011 is the second Sunday of May and also a minor fixed day: Mother's Day wins.
  auto h = FindHoliday(2011, 5, 8, Weekday(2011, 5, 1));
  // ASSERT rather than EXPECT, because the lines below dereference the optional and must not run
  // when it is empty.
  ASSERT_TRUE(h);
  EXPECT_STREQ(h->name, L"母亲节");
  EXPECT_EQ(h->kind, 3);
  // Thanksgiving 2011: Thursday 24 November.
  h = FindHoliday(2011, 11, 24, Weekday(2011, 11, 1));
  ASSERT_TRUE(h);
  EXPECT_STREQ(h->name, L"感恩节");
  // Without the month's first weekday only fixed rows count.
  EXPECT_FALSE(FindHoliday(2011, 11, 24, -2));
  // Father's Day 2011 is 19 June.
  h = FindHoliday(2011, 6, 19, Weekday(2011, 6, 1));
  ASSERT_TRUE(h);
  EXPECT_STREQ(h->name, L"父亲节");
  // June 2011 starts on a Wednesday, so its Sundays are the 5th, 12th and 19th. The second one
  // must not match a row meant for the third.
  EXPECT_FALSE(FindHoliday(2011, 6, 12, Weekday(2011, 6, 1)));
}

TEST(Holidays, NationalDayFrom1950) {
  // The date is the first of its month, so its own weekday is also the month's first weekday that
  // FindHoliday expects.
  EXPECT_FALSE(FindHoliday(1949, 10, 1, Weekday(1949, 10, 1)));
  const auto h = FindHoliday(1950, 10, 1, Weekday(1950, 10, 1));
  ASSERT_TRUE(h);
  EXPECT_STREQ(h->name, L"国庆节");
}

TEST(CalendarText, DateLineByLanguage) {
  struct Case {
    int language;
    const wchar_t* expected;
  } const cases[] = {
      {0, L"February 3, 2011 "},    {1, L"2011年2月3日 Thursday"},     {2, L"February 3, 2011 "},
      {3, L"3 February 2011 "},     {4, L"3 February 2011 г."},        {5, L"February 3, 2011 "},
      {6, L"3 February 2011 "},     {7, L"3 de February de 2011 "},    {8, L"3 de February de 2011 "},
      {9, L"3. February 2011"},     {10, L"dn. 3. February 2011. r."}, {11, L"February 3, 2011 "},
      {14, L" 2011 ، February 3 "}, {15, L" 2011 ، February 3 "},      {16, L" Thursday 3 February 2011 "},
      {17, L"3 February 2011 "},    {18, L"3 February 2011 "},         {22, L"February 3, 2011 "},
  };
  for (const Case& c : cases) {
    // Leading and trailing spaces are part of the expected text. Of these languages only 1 and 16
    // show the weekday, and language 1 writes the month as a number and ignores the month name
    // passed in.
    EXPECT_EQ(FormatDateLine(c.language, 2011, 2, 3, L"February", L"Thursday"), c.expected) << c.language;
  }
}

TEST(CalendarText, NamesThatLookLikeFormatsAreShownAsText) {
  // Names must be inserted as data. Used as a format string, this one would read arguments that
  // were never passed, and %n would write through one of them.
  EXPECT_EQ(FormatDateLine(0, 2011, 2, 3, L"%s%n%d", L"x"), L"%s%n%d 3, 2011 ");
}

TEST(CalendarText, SecondLineOfOtherLanguages) {
  SecondLineInput in;
  in.language = 0;
  in.weekdayName = L"Thursday";
  EXPECT_EQ(FormatSecondLine(in), L"Thursday ");
  // The weekday name is still set from the case above, so the empty result comes from the language
  // and not from missing input.
  in.language = kLangHebrew;
  EXPECT_EQ(FormatSecondLine(in), L"");
}

TEST(CalendarText, ClockOnBothDials) {
  struct Case {
    int hour, minute;
    bool use24;
    const wchar_t* expected;
  } const cases[] = {
      {12, 5, false, L"12:05 PM"},  {0, 5, false, L"12:05 AM"},  {11, 59, false, L"11:59 AM"},
      {23, 59, false, L"11:59 PM"}, {13, 0, false, L"01:00 PM"}, {0, 5, true, L"00:05"},
      {12, 5, true, L"12:05"},      {23, 9, true, L"23:09"},
  };
  // On the 12-hour dial both hour 0 and hour 12 show as 12 and differ only in AM or PM, and 13
  // becomes 01. Hours and minutes keep two digits on both dials.
  for (const Case& c : cases)
    EXPECT_EQ(FormatClock(c.hour, c.minute, c.use24), c.expected) << c.hour << ":" << c.minute;
}

TEST(CalendarText, HolidayColoursTheDateLineInEnglishAndChinese) {
  const auto labour = FindHoliday(2011, 5, 1, Weekday(2011, 5, 1));
  const auto valentine = FindHoliday(2011, 2, 14, Weekday(2011, 2, 1));
  const auto minor = FindHoliday(2011, 3, 12, Weekday(2011, 3, 1));
  // A COLORREF holds blue, green and red from high to low byte, so 0x3232FF is a red. The third
  // argument is the normal colour, returned when no holiday colour applies.
  EXPECT_EQ(DateLineColour(0, labour, 0xDCDCDC), 0x3232FFu);
  EXPECT_EQ(DateLineColour(1, valentine, 0xDCDCDC), 0xFF00FFu);
  EXPECT_EQ(DateLineColour(1, minor, 0xDCDCDC), 0xDCDCDCu);
  // The same holiday that turns the line red for language 0 leaves it unchanged for language 3.
  EXPECT_EQ(DateLineColour(3, labour, 0xDCDCDC), 0xDCDCDCu);
  EXPECT_EQ(DateLineColour(0, std::nullopt, 0x123456), 0x123456u);
}

TEST(CalendarText, StemsBranchesAndAnimals) {
  // 147 is 2011 - 1864: 147 % 10 = 7 is 辛 and 147 % 12 = 3 is 卯. ZodiacAnimal takes the year
  // itself instead.
  EXPECT_EQ(HeavenlyStem(147), L'辛');
  EXPECT_EQ(EarthlyBranch(147), L'卯');
  EXPECT_EQ(ZodiacAnimal(2011), L'兔');
  EXPECT_EQ(ZodiacAnimal(2020), L'鼠');
  EXPECT_EQ(SolarTermName(23), L"冬至");
  // Term indexes run from 0 to 23, and the first one past the end gives an empty name.
  EXPECT_EQ(SolarTermName(24), L"");
}
