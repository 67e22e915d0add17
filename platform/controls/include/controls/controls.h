// The standard controls in one include, and their registration.
#pragma once

#include <controls/button.h>
#include <controls/edit.h>
#include <controls/static.h>

namespace vemo::controls {

// Registers the "BUTTON" and "STATIC" window classes in this process. Loading the library does it
// already; calling it again does nothing. True when both classes are registered.
bool RegisterStandardControls();

}  // namespace vemo::controls
