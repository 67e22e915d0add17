/*
 * Converts the session clock's state to and from its short text form. ParseClockState takes the
 * text line by line, gives up on the first malformed part, and uses IsPlausibleZoneId to vet a
 * zone. Keys that are absent keep the defaults of ClockState, and a repeated key takes its last
 * value.
 */
#include <sys/clock_state.h>

#include <charconv>

namespace vemo {

namespace {

// Beyond a thousand years either way the offset is damage, not a setting.
constexpr long long kMaxOffsetMilliseconds = 1000LL * 366 * 86'400'000;

}  // namespace

bool IsPlausibleZoneId(std::string_view id) {
  if (id.empty() || id.size() > 64 || id.front() == '/' || id.find("..") != std::string_view::npos) return false;
  for (const char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                    c == '_' || c == '-' || c == '+';
    if (!ok) return false;
  }
  return true;
}

std::optional<ClockState> ParseClockState(std::string_view text) {
  if (text.size() > kClockStateMaxBytes) return std::nullopt;
  ClockState state;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Must come before the character check, which would refuse the carriage return of a CRLF line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return std::nullopt;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "offset") {
      long long offset = 0;
      const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), offset);
      // Requires the number to fill the whole value, so "12x" and an empty value are refused.
      if (error != std::errc{} || at != value.data() + value.size()) return std::nullopt;
      if (offset > kMaxOffsetMilliseconds || offset < -kMaxOffsetMilliseconds) return std::nullopt;
      state.offsetMilliseconds = offset;
    } else if (key == "zone") {
      // An empty zone means the host's zone and has to pass here, because IsPlausibleZoneId
      // refuses empty ids.
      if (!value.empty() && !IsPlausibleZoneId(value)) return std::nullopt;
      state.zone = std::string(value);
    }
  }
  return state;
}

std::string FormatClockState(const ClockState& state) {
  return "offset=" + std::to_string(state.offsetMilliseconds) + "\nzone=" + state.zone + "\n";
}

}  // namespace vemo
