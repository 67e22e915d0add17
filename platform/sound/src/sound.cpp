/*
 * Thin C entry points over the process-wide mixer and beeper: a null path gives 0 before the mixer
 * is reached, and tones never loop.
 */
#include <sound/sound.h>

#include "beeper.h"
#include "mixer.h"

using vemo::sound::Mixer;

int PlayAudio(const wchar_t* path, int repeat) {
  if (!path) return 0;
  return Mixer::Instance().Play(path, repeat != 0);
}

BOOL StopAudio(int handle) { return Mixer::Instance().Stop(handle) ? TRUE : FALSE; }

int PlayTone(const wchar_t* path, int) {
  if (!path) return 0;
  return Mixer::Instance().Play(path, false);
}

BOOL MessageBeep(UINT) { return vemo::sound::Beeper::Instance().Beep() ? TRUE : FALSE; }
