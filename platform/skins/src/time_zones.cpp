/*
 * Holds the fixed list of zones and finds the entry for a zone id, by name or by current UTC
 * offset. An entry's position is its identity: it is the index that callers pass around and that
 * the parameter store keeps. Reordering or inserting entries would therefore change the meaning of
 * stored choices. Label ids run in step with it, 430 + index, so index 24 is text 454,
 * Europe/London.
 */
#include "time_zones.h"

#include <array>

namespace vemo::skins {
namespace {

// West to east by standard offset; labels are texts 430..501 of the string tables.
constexpr std::array<TimeZone, 72> kZones = {{
    {430, "Etc/GMT+12"},
    {431, "Pacific/Pago_Pago"},
    {432, "Pacific/Honolulu"},
    {433, "America/Anchorage"},
    {434, "America/Los_Angeles"},
    {435, "America/Tijuana"},
    {436, "America/Phoenix"},
    {437, "America/Denver"},
    {438, "America/Mazatlan"},
    {439, "America/Chicago"},
    {440, "America/Mexico_City"},
    {441, "America/Regina"},
    {442, "America/Guatemala"},
    {443, "America/New_York"},
    {444, "America/Bogota"},
    {445, "America/Caracas"},
    {446, "America/Halifax"},
    {447, "America/Santiago"},
    {448, "America/St_Johns"},
    {449, "America/Sao_Paulo"},
    {450, "America/Argentina/Buenos_Aires"},
    {451, "Atlantic/South_Georgia"},
    {452, "Atlantic/Azores"},
    {453, "Atlantic/Cape_Verde"},
    {454, "Europe/London"},
    {455, "Atlantic/Reykjavik"},
    {456, "Europe/Berlin"},
    {457, "Europe/Paris"},
    {458, "Europe/Warsaw"},
    {459, "Africa/Lagos"},
    {460, "Europe/Athens"},
    {461, "Europe/Kyiv"},
    {462, "Africa/Cairo"},
    {463, "Asia/Jerusalem"},
    {464, "Africa/Johannesburg"},
    {465, "Europe/Istanbul"},
    {466, "Europe/Moscow"},
    {467, "Asia/Riyadh"},
    {468, "Asia/Baghdad"},
    {469, "Africa/Nairobi"},
    {470, "Asia/Tehran"},
    {471, "Asia/Dubai"},
    {472, "Asia/Baku"},
    {473, "Asia/Kabul"},
    {474, "Asia/Karachi"},
    {475, "Asia/Yekaterinburg"},
    {476, "Asia/Kolkata"},
    {477, "Asia/Kathmandu"},
    {478, "Asia/Dhaka"},
    {479, "Asia/Omsk"},
    {480, "Asia/Yangon"},
    {481, "Asia/Bangkok"},
    {482, "Asia/Krasnoyarsk"},
    {483, "Asia/Shanghai"},
    {484, "Asia/Hong_Kong"},
    {485, "Asia/Taipei"},
    {486, "Asia/Singapore"},
    {487, "Australia/Perth"},
    {488, "Asia/Tokyo"},
    {489, "Asia/Seoul"},
    {490, "Asia/Yakutsk"},
    {491, "Australia/Adelaide"},
    {492, "Australia/Darwin"},
    {493, "Australia/Brisbane"},
    {494, "Australia/Sydney"},
    {495, "Australia/Hobart"},
    {496, "Pacific/Port_Moresby"},
    {497, "Asia/Vladivostok"},
    {498, "Asia/Magadan"},
    {499, "Pacific/Auckland"},
    {500, "Pacific/Fiji"},
    {501, "Pacific/Tongatapu"},
}};

}  // namespace

// The span views a constant array with static storage, so callers may keep it and the ids in it.
std::span<const TimeZone> TimeZones() { return kZones; }

// The comparison is exact, including case, and other names of a listed zone are not found:
// "Asia/Calcutta" gives -1 although Asia/Kolkata is at 46.
int FindTimeZone(std::string_view ianaId) {
  for (std::size_t i = 0; i < kZones.size(); ++i) {
    if (kZones[i].ianaId == ianaId) return static_cast<int>(i);
  }
  return -1;
}

int MatchTimeZone(std::string_view ianaId, int offsetMinutes,
                  const std::function<std::optional<int>(std::string_view)>& offsetOf) {
  // The name goes first because offsets are shared: by offset alone a host in Europe/Paris would
  // be shown as Europe/Berlin, which comes earlier.
  if (const int named = FindTimeZone(ianaId); named >= 0) return named;
  for (std::size_t i = 0; i < kZones.size(); ++i) {
    // An empty optional never equals a number, so an entry of unknown offset is passed over, even
    // when 0 is sought. Offsets are those of the moment, so the match for the same host can change
    // with daylight saving time.
    if (offsetOf(kZones[i].ianaId) == offsetMinutes) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace vemo::skins
