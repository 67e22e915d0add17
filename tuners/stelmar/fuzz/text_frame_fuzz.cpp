// Frames from the receiver as the tuner takes them: any code, any length byte, any text bytes.
#include <stelmar/sat_tuner.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vemo::stelmar::CSatTuner tuner;  // no owner window: nothing is posted
  if (size < 2) return 0;
  // As the link hands frames over: the length byte matches the payload.
  std::vector<std::uint8_t> payload(data, data + std::min<std::size_t>(size, 256));
  payload[0] = static_cast<std::uint8_t>(payload.size() - 1);
  tuner.HandleFrame(payload);
  for (const auto& text : {tuner.StationName(), tuner.Category(), tuner.Artist(), tuner.Title()}) {
    if (text.size() > 32) __builtin_trap();
  }
  if (tuner.Channel() < 0 || tuner.Channel() > 255) __builtin_trap();
  return 0;
}
