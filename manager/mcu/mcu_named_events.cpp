#include "mcu_named_events.h"

namespace vemo::mcu {

std::unique_ptr<ISoundEventSource> MakeNamedSoundEventSource() { return nullptr; }

}  // namespace vemo::mcu
