// Table 0 holds the Persian weekday names at ids 25..31 (Sunday..Saturday), the ids the skin
// texts use for the weekdays too.
#include <lang/lang.h>

#include <array>

namespace {

constexpr int kFirstWeekdayId = 25;
constexpr std::array<const wchar_t*, 7> kWeekdays{
    L"یکشنبه", L"دوشنبه", L"سه\u200Cشنبه", L"چهارشنبه", L"پنجشنبه", L"جمعه", L"شنبه",
};

}  // namespace

const wchar_t* GetLangString(int table, int id) {
  if (table != 0) return L"";
  const int index = id - kFirstWeekdayId;
  if (index < 0 || index >= static_cast<int>(kWeekdays.size())) return L"";
  return kWeekdays[static_cast<std::size_t>(index)];
}
