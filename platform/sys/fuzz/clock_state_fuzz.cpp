// The session clock's state file is read by every program at every look at the time; a damaged file
// must read as "never set" and anything accepted must survive being written and read again.
#include <sys/clock_state.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto state = vemo::ParseClockState(text);
  if (state) {
    const auto again = vemo::ParseClockState(vemo::FormatClockState(*state));
    if (!again || !(*again == *state)) std::abort();
  }
  return 0;
}
