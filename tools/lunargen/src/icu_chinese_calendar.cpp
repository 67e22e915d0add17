// ICU's Chinese calendar behind a small interface. ICU computes new moons and the month numbering
// in China's time; the calendar itself runs on GMT here so that a Gregorian day maps to exactly one
// instant (its noon) and hence to one lunar day.
#include <lunargen/lunargen.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <stdexcept>

namespace vemo::lunargen {

namespace {

// ICU counts Chinese years from 2637 BC.
constexpr int kExtendedYearOffset = 2637;

}  // namespace

struct IcuChineseCalendar::Impl {
  std::unique_ptr<icu::Calendar> chinese;
  std::unique_ptr<icu::GregorianCalendar> gregorian;
};

IcuChineseCalendar::IcuChineseCalendar() : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->chinese.reset(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
  if (U_FAILURE(status) || !impl_->chinese) throw std::runtime_error("ICU has no Chinese calendar");
  impl_->gregorian = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no Gregorian calendar");
  // Proleptic Gregorian throughout, so that no date falls into the Julian calendar.
  impl_->gregorian->setGregorianChange(-1e300, status);
}

IcuChineseCalendar::~IcuChineseCalendar() = default;

ChineseDay IcuChineseCalendar::ToChinese(int year, int month, int day) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->gregorian->clear();
  impl_->gregorian->set(year, month - 1, day, 12, 0, 0);
  const UDate noon = impl_->gregorian->getTime(status);
  impl_->chinese->setTime(noon, status);
  ChineseDay result;
  result.year = impl_->chinese->get(UCAL_EXTENDED_YEAR, status) - kExtendedYearOffset;
  result.month = impl_->chinese->get(UCAL_MONTH, status) + 1;
  result.day = impl_->chinese->get(UCAL_DATE, status);
  result.leap = impl_->chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
  if (U_FAILURE(status)) throw std::runtime_error("ICU could not convert the date");
  return result;
}

}  // namespace vemo::lunargen
