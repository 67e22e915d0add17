// Voice output is announced to the session through named events that Manager waits on.
#pragma once

namespace vemo::sound {

void AnnounceSoundStart();
void AnnounceSoundEnd();

}  // namespace vemo::sound
