// Colours the skinned controls draw with where the skin gives none.
#pragma once

#include <base/wintypes.h>

inline constexpr COLORREF kWhite = 0xFFFFFF;
// Captions and rows that cannot be chosen.
inline constexpr COLORREF kDisabledText = 0x7F7F7F;
