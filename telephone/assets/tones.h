// The phone's sounds as mono 16-bit samples at kToneRate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vemo::telephone::assets {

inline constexpr std::uint32_t kToneRate = 22050;

struct Sound {
  std::string name;  // file name without ".wav"
  std::vector<std::int16_t> samples;
};

// The key tones of the twelve keys, named "DTMF_0".."DTMF_9", "DTMF_Star" and "DTMF_Sharp": the
// standard row and column frequency pairs, 150 ms each.
std::vector<Sound> DtmfTones();
// The key click "latched", about 30 ms.
Sound KeyClick();
// Ring tones "Ring1".."Ring4", 3 to 6 s, each ending in a pause so that played over and over it
// rings in bursts.
std::vector<Sound> RingTones();
// Message tones "Tips1".."Tips3", about a second each.
std::vector<Sound> MessageTones();

}  // namespace vemo::telephone::assets
