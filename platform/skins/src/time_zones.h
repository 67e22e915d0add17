// The zones offered to the user: a label text id and the zone database id of each.
#pragma once

#include <span>
#include <string_view>

namespace vemo::skins {

struct TimeZone {
  int stringId;
  std::string_view ianaId;
};

std::span<const TimeZone> TimeZones();
// Beijing and Shanghai: the zone of a unit that has never been set.
inline constexpr int kDefaultTimeZone = 53;
// The index of a zone database id, or -1.
int FindTimeZone(std::string_view ianaId);

}  // namespace vemo::skins
