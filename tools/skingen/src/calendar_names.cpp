#include "calendar_names.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <fstream>
#include <stdexcept>

namespace vemo::skingen {
namespace {

constexpr int kFirstWeekdayText = 25;
constexpr int kFirstMonthText = 32;
constexpr int kLanguageCount = 23;

struct LanguageLocale {
  const char* locale;
  // The calendar puts the day before the month in this language ("18 décembre 2026"): its month
  // names are the forms a date takes (Russian "декабря"); elsewhere the month leads and is named
  // as it stands alone (Czech "prosinec").
  bool dayBeforeMonth;
};

// By language id; 0 and 1 have their own tables.
constexpr LanguageLocale kLocales[kLanguageCount] = {
    {"en", false}, {"zh_Hans", false}, {"zh_Hant", false}, {"fr", true},  {"ru", true},  {"en_US", false},
    {"tr", true},  {"pt", true},       {"es", true},       {"de", true},  {"pl", true},  {"nl", false},
    {"el", false}, {"cs", false},      {"fa", false},      {"ar", false}, {"he", true},  {"it", true},
    {"th", true},  {"ja", false},      {"ko", false},      {"vi", false}, {"id", false},
};

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::map<int, std::string> CalendarNames(int language) {
  if (language < 0 || language >= kLanguageCount) return {};
  const LanguageLocale& entry = kLocales[language];
  UErrorCode status = U_ZERO_ERROR;
  // Gregorian names whatever calendar the locale prefers: the date line is Gregorian.
  icu::DateFormatSymbols symbols(icu::Locale(entry.locale), "gregorian", status);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("no calendar names for ") + entry.locale);
  std::map<int, std::string> names;
  int32_t count = 0;
  const icu::UnicodeString* weekdays =
      symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  // ICU counts weekdays from 1 (Sunday).
  for (int i = 1; i < count && i <= 7; ++i) names[kFirstWeekdayText + i - 1] = Utf8(weekdays[i]);
  const icu::UnicodeString* months = symbols.getMonths(
      count, entry.dayBeforeMonth ? icu::DateFormatSymbols::FORMAT : icu::DateFormatSymbols::STANDALONE,
      icu::DateFormatSymbols::WIDE);
  for (int i = 0; i < count && i < 12; ++i) names[kFirstMonthText + i] = Utf8(months[i]);
  return names;
}

void WriteCalendarNameTables(const std::filesystem::path& strings) {
  for (int language = 0; language < kLanguageCount; ++language) {
    const auto file = strings / (std::to_string(language) + ".txt");
    if (std::filesystem::exists(file)) continue;
    std::ofstream out(file, std::ios::binary);
    out << "# Month and weekday names, language " << language << " (" << kLocales[language].locale
        << "), from ICU. Every other text comes from English (0.txt).\n";
    for (const auto& [id, name] : CalendarNames(language)) out << id << '\t' << name << '\n';
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace vemo::skingen
