// Choosing the display behind the window core: X11 when asked for (or when DISPLAY is set and
// nothing else is asked for), the headless backend otherwise.
#pragma once

namespace vemo::win {

// Reads VEMO_DISPLAY ("x11" or "headless"; default x11 when DISPLAY is set) and installs the X11
// backend when it applies and the X server answers. Call once at program start; an X11 display a
// library already got by opening a window earlier stays in use. True when X11 is in use.
bool InstallDisplayBackend();

}  // namespace vemo::win
