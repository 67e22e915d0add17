// The height of one line of text in a font (the DC's default font for null), which the list
// controls size their rows by.
#pragma once

#include <base/wintypes.h>

namespace vemo::controls {

int MeasureLineHeight(HFONT font);

}  // namespace vemo::controls
