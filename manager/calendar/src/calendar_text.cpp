// The calendar's texts. Names from the skin are passed as arguments, never as formats.
#include <manager/calendar/calendar_text.h>

#include <cwchar>

namespace vemo::calendar {

namespace {

// Builds the calendar's strings from numbers and from names the caller supplies, keeping no state
// between calls. Numeric lines go through Format, while Chinese texts are picked by index from
// packed character tables and joined. FormatSecondLine combines these helpers with the holiday and
// solar-term lookups. The position of a character in a table is its meaning, so the order must not
// change.
constexpr const wchar_t* kStems = L"甲乙丙丁戊己庚辛壬癸";
constexpr const wchar_t* kBranches = L"子丑寅卯辰巳午未申酉戌亥";
constexpr const wchar_t* kAnimals = L"鼠牛虎兔龙蛇马羊猴鸡狗猪";
constexpr const wchar_t* kTerms =
    L"小寒大寒立春雨水惊蛰春分清明谷雨立夏小满芒种夏至小暑大暑立秋处暑白露秋分寒露霜降立冬小雪大雪冬至";
// The first character fills index 0, so that 1..10 select their own numerals. The lunar helpers
// start at index 1.
constexpr const wchar_t* kDigits = L"日一二三四五六七八九十";

// The C++ remainder keeps the sign of the value. Adding the modulus turns -1 with modulus 10 into
// 9, a usable index for years before the cycle's base.
int Mod(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

template <typename... Args>
std::wstring Format(const wchar_t* format, Args... args) {
  wchar_t buffer[256];
  // Unlike snprintf, swprintf returns a negative number when the text does not fit, so an overlong
  // line becomes empty, not cut short.
  const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format, args...);
  return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(n));
}

}  // namespace

wchar_t HeavenlyStem(int cyclicYear) { return kStems[Mod(cyclicYear, 10)]; }
wchar_t EarthlyBranch(int cyclicYear) { return kBranches[Mod(cyclicYear, 12)]; }
// Year 4 has index 0. For 2011, 2007 % 12 is 3, which selects 兔.
wchar_t ZodiacAnimal(int lunarYear) { return kAnimals[Mod(lunarYear - 4, 12)]; }

std::wstring SolarTermName(int index) {
  if (index < 0 || index > 23) return {};
  // Each term takes two characters: index 2 starts at character 4 and yields 立春.
  return std::wstring(kTerms + 2 * index, 2);
}

std::wstring LunarMonthText(int month, bool leap) {
  std::wstring text;
  if (month == 1) {
    text = L"正月";
  } else if (month >= 2 && month <= 10) {
    text = std::wstring(1, kDigits[month]) + L"月";
  } else if (month == 11 || month == 12) {
    text = std::wstring(L"十") + kDigits[month - 10] + L"月";
  }
  return leap ? L"闰" + text : text;
}

std::wstring LunarDayText(int day) {
  if (day >= 1 && day <= 10) return std::wstring(L"初") + kDigits[day];
  if (day >= 11 && day <= 19) return std::wstring(L"十") + kDigits[day - 10];
  if (day == 20) return L"二十";
  if (day >= 21 && day <= 29) return std::wstring(L"廿") + kDigits[day - 20];
  if (day == 30) return L"三十";
  return {};
}

std::wstring FormatDateLine(int language, int year, int month, int day, const std::wstring& monthName,
                            const std::wstring& weekdayName) {
  const wchar_t* m = monthName.c_str();
  switch (language) {
    case 1: return Format(L"%d年%d月%d日 %ls", year, month, day, weekdayName.c_str());
    case 3:
    case 6:
    case 17:
    case 18: return Format(L"%d %ls %d ", day, m, year);
    case 4: return Format(L"%d %ls %d г.", day, m, year);
    case 7:
    case 8: return Format(L"%d de %ls de %d ", day, m, year);
    case 9: return Format(L"%d. %ls %d", day, m, year);
    case 10: return Format(L"dn. %d. %ls %d. r.", day, m, year);
    case 14:
    case 15: return Format(L" %d ، %ls %d ", year, m, day);
    case 16: return Format(L" %ls %d %ls %d ", weekdayName.c_str(), day, m, year);
    // Languages without a case of their own land here too, with their own month name in the
    // English order.
    default: return Format(L"%ls %d, %d ", m, day, year);
  }
}

std::wstring FormatSecondLine(const SecondLineInput& in) {
  if (in.language == kLangHebrew) return {};
  if (in.language != kLangChinese) return Format(L"%ls ", in.weekdayName.c_str());

  std::wstring prefix;
  // A holiday hides a solar term on the same day, as the line has room for one prefix.
  if (const auto holiday = FindHoliday(in.year, in.month, in.day, in.firstWeekday)) {
    prefix = std::wstring(holiday->name) + L"·";
  } else if (const int term = GetSolarTerm(in.year, in.month, in.day); term >= 0) {
    prefix = SolarTermName(term) + L"·";
  }
  // Beyond the lunar table there is no lunar date to show: the weekday takes its place.
  if (!in.lunar) return prefix + in.weekdayName;
  const LunarDate& l = *in.lunar;
  // Lunar 2011 has cyclic year 147: 147 % 10 = 7 gives 辛 and 147 % 12 = 3 gives 卯.
  return prefix + L"农历" + HeavenlyStem(l.cyclicYear) + EarthlyBranch(l.cyclicYear) + ZodiacAnimal(l.year) + L"年" +
         LunarMonthText(l.month, l.leap) + LunarDayText(l.day);
}

std::wstring FormatClock(int hour, int minute, bool use24Hour) {
  if (use24Hour) return Format(L"%02d:%02d", hour, minute);
  // Hours 0 and 12 both leave remainder 0 and read 12, while 13 reads 1.
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  return Format(hour < 12 ? L"%02d:%02d AM" : L"%02d:%02d PM", twelve, minute);
}

unsigned long DateLineColour(int language, std::optional<HolidayMatch> holiday, unsigned long dateColour) {
  if ((language != kLangEnglish && language != kLangChinese) || !holiday) return dateColour;
  // A COLORREF holds red in its low byte, so this is red 255, green 50, blue 50.
  if (holiday->kind == 4) return 0x3232FF;
  if (holiday->kind == 3) return 0xFF00FF;
  return dateColour;
}

}  // namespace vemo::calendar
