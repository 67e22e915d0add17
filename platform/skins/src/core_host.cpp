/*
 * Answers the skin library from Core's parameters and the process clock, with ICU for the offsets
 * of other zones. The class adds no fields, so each answer is read afresh. Offsets are minutes
 * east of UTC and include daylight saving.
 */
#include "core_host.h"

#include <core/vemocore.h>
#include <sys/clock.h>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace vemo::skins {

std::wstring CoreHost::HomePath() { return CVemoCore::GetHomePath(); }

int CoreHost::GetIntParam(const wchar_t* name, int defaultValue) { return CVemoCore::GetIntParam(name, defaultValue); }

void CoreHost::SetIntParam(const wchar_t* name, int value) {
  CVemoCore::SetParam(name, PARAM_INT, &value, sizeof value);
}

void CoreHost::BroadcastSkinChanged() { CVemoCore::SendBroadcastMsg(0, kSkinChangedCode); }

bool CoreHost::ApplyTimeZone(const std::string& ianaId) { return GetSystemClock().SetTimeZone(ianaId); }

std::string CoreHost::HostTimeZone() { return GetSystemClock().TimeZone(); }

int CoreHost::HostUtcOffsetMinutes() {
  const Clock& clock = GetSystemClock();
  long long utc = 0, local = 0;
  const SYSTEMTIME utcTime = clock.SystemTime();
  const SYSTEMTIME localTime = clock.LocalTime();
  // A reading that cannot be converted gives 0, the same as UTC.
  if (!SystemTimeToUnixMilliseconds(utcTime, utc) || !SystemTimeToUnixMilliseconds(localTime, local)) return 0;
  // The two readings lie a moment apart: the offset is whole minutes.
  return static_cast<int>(std::llround(static_cast<double>(local - utc) / 60'000.0));
}

std::optional<int> CoreHost::UtcOffsetMinutes(std::string_view ianaId) {
  const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(ianaId.data(), static_cast<int32_t>(ianaId.size())));
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
  // ICU answers an id it does not know with its unknown zone, not null; unchecked, that would pass
  // for an offset of 0.
  if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
  long long utc = 0;
  if (!SystemTimeToUnixMilliseconds(GetSystemClock().SystemTime(), utc)) return std::nullopt;
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  // The false marks the time as UTC. An hour of raw offset and an hour of dst add up to 7,200,000
  // ms, which is 120 minutes.
  zone->getOffset(static_cast<UDate>(utc), false, raw, dst, status);
  if (U_FAILURE(status)) return std::nullopt;
  return (raw + dst) / 60'000;
}

}  // namespace vemo::skins
