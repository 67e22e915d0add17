// Util's sounds: PlayAudio, StopAudio and PlayTone, played by the sound module.
#pragma once

#include <sound/sound.h>
