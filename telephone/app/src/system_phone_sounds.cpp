/*
 * Forwards the phone view's sound requests to the sound module, with a tone played at repeat 0.
 */
#include "system_phone_sounds.h"

#include <sound/sound.h>

int CSystemPhoneSounds::PlayAudio(const std::wstring& path, int repeat) { return ::PlayAudio(path.c_str(), repeat); }

int CSystemPhoneSounds::PlayTone(const std::wstring& path) { return ::PlayTone(path.c_str(), 0); }

void CSystemPhoneSounds::Stop(int handle) { ::StopAudio(handle); }
