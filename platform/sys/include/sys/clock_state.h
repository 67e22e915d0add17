// The session clock's saved state: how far the session's time lies from the host's clock and the
// zone local time is taken in. Every process of the session reads it, so a time or zone set in one
// program is seen by all of them at once, and it is kept under the root so that it survives a
// restart as a battery-backed clock would.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vemo {

struct ClockState {
  long long offsetMilliseconds = 0;  // session time minus host time
  std::string zone;                  // IANA id; empty: the host's zone

  bool operator==(const ClockState&) const = default;
};

// Text form: "offset=<milliseconds>\nzone=<IANA id>\n". Unknown lines are skipped; a malformed
// offset or zone (or a text that is not plain ASCII lines) gives nothing, so a damaged file reads
// as a clock that was never set.
std::optional<ClockState> ParseClockState(std::string_view text);
std::string FormatClockState(const ClockState& state);

// True for a zone id made only of the characters IANA ids use, without "..", not absolute.
bool IsPlausibleZoneId(std::string_view id);

// The virtual path of the saved state.
inline constexpr std::wstring_view kClockStatePath = L"\\Vemo\\Clock.dat";

// The largest file the reader accepts; anything longer is not a state file.
inline constexpr std::size_t kClockStateMaxBytes = 512;

}  // namespace vemo
