// Windows of other programs on the display: the few messages they can be sent.
#pragma once

#include <base/wintypes.h>

#include "handle.h"

namespace vemo::win {

// Key messages become key events of the display and WM_CLOSE a polite request to close; every
// other message is refused. False when nothing was delivered.
bool DeliverToForeign(HandleNumber hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace vemo::win
