// The platform's cross-process named events "SOUND_START_EVENT", "SOUND_END_EVENT" and
// "NAVI_SOUND_START_EVENT" as a source of sound events for the link.
#pragma once

#include "manager/mcu_interfaces.h"

#include <memory>

namespace vemo::mcu {

// Nothing when the platform cannot provide the events; the link then runs without its sound-event thread.
std::unique_ptr<ISoundEventSource> MakeNamedSoundEventSource();

}  // namespace vemo::mcu
