// The month and weekday names of the languages that have no text table of their own (texts 25..31,
// Sunday..Saturday, and 32..43, January..December), taken from ICU so that the calendar's date line
// is in one language throughout.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vemo::skingen {

// The names of a language as its table holds them, by text id, in UTF-8; empty for a language
// without a locale.
std::map<int, std::string> CalendarNames(int language);

// Writes <language>.txt into `strings` for every language without a table there.
void WriteCalendarNameTables(const std::filesystem::path& strings);

}  // namespace vemo::skingen
