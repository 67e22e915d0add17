// The still part of the demo screen: the background colour, the title and the panel under the
// standard controls, drawn once into the dialog's memory surface.
#pragma once

#include <mfc/dc.h>

namespace vemo::controldemo {

void DrawBackground(CDC& dc);

}  // namespace vemo::controldemo
