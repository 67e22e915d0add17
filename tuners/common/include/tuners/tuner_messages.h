// Private window messages of the tuner programs. Radio and Stelmar use the same numbers: the model
// posts the first group to its dialog, the preset table the last two.
#pragma once

#include <base/wintypes.h>

constexpr UINT WM_TUNE_CHANGED = 0x465;    // a new station was selected
constexpr UINT WM_TUNER_READY = 0x466;     // start-up finished
constexpr UINT WM_SEEK_PROGRESS = 0x467;   // wParam: the frequency passed
constexpr UINT WM_AUTOSTORE_DONE = 0x46C;  // auto-store ended
constexpr UINT WM_REFRESH_ALL = 0x46E;     // redraw everything from the model
constexpr UINT WM_MUSIC_INFO = 0x46F;      // artist and title changed
constexpr UINT WM_STATION_INFO = 0x470;    // station name or category changed
constexpr UINT WM_PRESET_CLICK = 0x471;    // wParam: the preset cell tapped
constexpr UINT WM_PRESET_HOLD = 0x472;     // wParam: the preset cell held for 2 s
