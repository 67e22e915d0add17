// Painting hides the caret of the window it paints and shows it again afterwards.
#pragma once

#include <base/wintypes.h>

namespace vemo::win {

void HideCaretForPaint(HWND hwnd);
void RestoreCaretAfterPaint(HWND hwnd);

}  // namespace vemo::win
