// The zones offered to the user: a label text id and the zone database id of each.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace vemo::skins {

struct TimeZone {
  int stringId;
  std::string_view ianaId;
};

std::span<const TimeZone> TimeZones();
// The stored zone of a unit whose user has chosen none: local time follows the host's zone.
inline constexpr int kHostTimeZone = -1;
// The index of a zone database id, or -1.
int FindTimeZone(std::string_view ianaId);
// The entry that stands for a zone outside the choice of the user: the one of the same id, else the
// first whose offset from UTC is the same now; -1 when none is. `offsetOf` gives an entry's offset
// now in minutes, or nothing when it is not known.
int MatchTimeZone(std::string_view ianaId, int offsetMinutes,
                  const std::function<std::optional<int>(std::string_view)>& offsetOf);

}  // namespace vemo::skins
