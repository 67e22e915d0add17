// Messages the satellite tuner posts to its owner window, and the owner's timer it sets.
#pragma once

#include <base/wintypes.h>

namespace vemo::stelmar {

inline constexpr UINT kTuneChangedMsg = 0x465;  // WM_TUNE_CHANGED
inline constexpr UINT kTunerReadyMsg = 0x466;   // WM_TUNER_READY
inline constexpr UINT kRefreshAllMsg = 0x46E;   // WM_REFRESH_ALL
inline constexpr UINT kMusicInfoMsg = 0x46F;    // WM_MUSIC_INFO (wParam 1)
inline constexpr UINT kStationInfoMsg = 0x470;  // WM_STATION_INFO (wParam 1)
inline constexpr UINT kPresetClickMsg = 0x471;  // WM_PRESET_CLICK (wParam slot)
inline constexpr UINT kPresetHoldMsg = 0x472;   // WM_PRESET_HOLD (wParam slot)
// Results of the link's exchanges wait in the tuner; this asks the owner to apply them (RunCompletions).
inline constexpr UINT kLinkDoneMsg = 0x480;

inline constexpr UINT kStatusTimer = 1001;  // set 500 ms after a seek or a keypad tune
inline constexpr UINT kStatusTimerMs = 500;

}  // namespace vemo::stelmar
