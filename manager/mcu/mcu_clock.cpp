/*
 * Supplies a millisecond tick from the steady clock, cut to 32 bits, so it wraps after about 49.7
 * days and callers should compare differences.
 */
#include "manager/mcu_interfaces.h"

#include <chrono>

namespace vemo::mcu {
namespace {

class SteadyMcuClock final : public IMcuClock {
 public:
  std::uint32_t TickMs() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
};

}  // namespace

IMcuClock& SystemMcuClock() {
  static SteadyMcuClock clock;
  return clock;
}

}  // namespace vemo::mcu
