// The SKIN_INFO words of a skin, read from "INDEX=0x00BBGGRR" lines.
#pragma once

#include <skins/vemo_skins.h>

#include <string_view>

namespace vemo::skins {

// Every word not given (or given badly) is white; '#' lines are comments.
SKIN_INFO ParseColourWords(std::string_view text);
SKIN_INFO WhiteSkinInfo();

// Colour arithmetic of the library.
COLORREF ScaleColour(COLORREF colour, float factor);
COLORREF ReadableTextColour(COLORREF background);

}  // namespace vemo::skins
