#include "process_host.h"

#include <sys/clock.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace vemo::skins {

namespace {

// The store given to the library. Set as Core loads, before any program code runs, and read at
// every call, so a process never holds on to a store that has been taken back.
std::atomic<SkinStore*> g_givenStore{nullptr};
// Counts the stores given, so that the library notices a new one even at the old one's address.
std::atomic<unsigned> g_storesGiven{0};

constexpr std::wstring_view kDefaultHomePath = L"\\Vemo";

}  // namespace

void UseSkinStore(SkinStore* store) {
  g_givenStore.store(store);
  g_storesGiven.fetch_add(1);
}

std::wstring LocalStore::HomePath() { return std::wstring(kDefaultHomePath); }

int LocalStore::GetIntParam(const wchar_t* name, int defaultValue) {
  std::lock_guard lock(mutex_);
  return values_.try_emplace(name, defaultValue).first->second;
}

void LocalStore::SetIntParam(const wchar_t* name, int value) {
  std::lock_guard lock(mutex_);
  values_[name] = value;
}

SkinStore& ProcessHost::Store() {
  SkinStore* given = g_givenStore.load();
  return given != nullptr ? *given : local_;
}

std::wstring ProcessHost::HomePath() { return Store().HomePath(); }

int ProcessHost::GetIntParam(const wchar_t* name, int defaultValue) { return Store().GetIntParam(name, defaultValue); }

void ProcessHost::SetIntParam(const wchar_t* name, int value) { Store().SetIntParam(name, value); }

void ProcessHost::BroadcastSkinChanged() { Store().BroadcastSkinChanged(); }

unsigned ProcessHost::StoreGeneration() { return g_storesGiven.load(); }

bool ProcessHost::ApplyTimeZone(const std::string& ianaId) { return GetSystemClock().SetTimeZone(ianaId); }

std::string ProcessHost::HostTimeZone() { return GetSystemClock().TimeZone(); }

int ProcessHost::HostUtcOffsetMinutes() {
  const Clock& clock = GetSystemClock();
  long long utc = 0, local = 0;
  const SYSTEMTIME utcTime = clock.SystemTime();
  const SYSTEMTIME localTime = clock.LocalTime();
  if (!SystemTimeToUnixMilliseconds(utcTime, utc) || !SystemTimeToUnixMilliseconds(localTime, local)) return 0;
  // The two readings lie a moment apart: the offset is whole minutes.
  return static_cast<int>(std::llround(static_cast<double>(local - utc) / 60'000.0));
}

std::optional<int> ProcessHost::UtcOffsetMinutes(std::string_view ianaId) {
  const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(ianaId.data(), static_cast<int32_t>(ianaId.size())));
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
  if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
  long long utc = 0;
  if (!SystemTimeToUnixMilliseconds(GetSystemClock().SystemTime(), utc)) return std::nullopt;
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone->getOffset(static_cast<UDate>(utc), false, raw, dst, status);
  if (U_FAILURE(status)) return std::nullopt;
  return (raw + dst) / 60'000;
}

}  // namespace vemo::skins
