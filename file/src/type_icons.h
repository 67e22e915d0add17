// The browser's own icons, one per file type, drawn once into an image list so that an icon's
// index equals its type.
#pragma once

#include <mfc/dc.h>
#include <mfc/imagelist.h>

namespace vemo::file {

// Appends the twelve 32 x 32 masked icons of types 0..11 to the list; false when one failed.
bool AddTypeIcons(CImageList& list);

// Draws the icon of a type with its top-left corner at (x, y), the corners left as they were.
void DrawTypeIcon(CDC& dc, int type, int x, int y);

}  // namespace vemo::file
