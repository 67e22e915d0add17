// Sounds of the head unit: short WAV files played through the system's audio.
//
// Paths are virtual paths of the system ("\Vemo\Telephone\Tone\Ring\Ring1.wav") or host paths
// starting with '/'. Each file is played by a pipeline that is kept prerolled after its first
// use, so a key tone played again starts within a few tens of milliseconds; several sounds may
// play at once. The output sink is the GStreamer description in VEMO_AUDIO_SINK (default
// "autoaudiosink").
//
// Voice output is announced to every program of the session through the auto-reset named events
// "SOUND_START_EVENT" (set when a sound really starts playing) and "SOUND_END_EVENT" (set when a
// started sound ends, fails or is stopped), which Manager uses to mix the voice over the radio.
//
// A missing file, a file that is not a playable WAV file or a cut one fails at once (result 0).
#pragma once

#include <base/wintypes.h>

// Starts a WAV file: once for repeat 0, over and over until stopped for repeat 1. Returns a
// handle for StopAudio, 0 on failure.
int PlayAudio(const wchar_t* path, int repeat);

// Stops the sound of a handle from PlayAudio or PlayTone. TRUE when it was still playing; an
// unknown or finished handle is ignored (FALSE).
BOOL StopAudio(int handle);

// Plays a short WAV file once (a key tone, a device sound). Non-zero when it started; the value
// is also a handle for StopAudio. The second argument is kept for callers, who pass 0.
int PlayTone(const wchar_t* path, int reserved);

// The default beep of a refused action: a short tone, played without waiting for it. It is not
// voice output and is not announced through SOUND_START_EVENT. The type (MB_OK and the like) is
// accepted and every type sounds the same. FALSE when the process has no sound.
BOOL MessageBeep(UINT type);
