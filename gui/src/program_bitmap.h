// Pictures that ship with a program rather than with the skin.
#pragma once

#include <gdi/gdi.h>

namespace vemo::gui {

// A new bitmap of the picture called name in the running program's folder, with or without a
// .bmp or .png ending, or null. Folders in name are ignored, so it never reaches outside.
HBITMAP LoadProgramBitmap(const wchar_t* name);

}  // namespace vemo::gui
