// Input from the display: a backend (or a test) hands mouse and key events to the window core,
// which routes them as the platform does (capture, focus, hot keys) and queues them in arrival
// order in the input queue of the owner thread, which is read after its posted messages.
#pragma once

#include <base/wintypes.h>
#include <win/messages.h>

namespace vemo::win {

// A mouse message at a screen point: goes to the capture window of the foreground thread if there
// is one, otherwise to the deepest visible, enabled window under the point. lParam is made from
// the window's client coordinates.
bool InjectMouse(UINT msg, POINT screen_point, WPARAM key_state = 0);
// A key message: a registered hot key becomes WM_HOTKEY to its window; other keys go to the focus
// window of the foreground window's thread (or the foreground window itself).
bool InjectKey(UINT msg, UINT vk, LPARAM key_data = 0);
// Queues an input message for a given window as if it came from the display.
bool PostInputMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace vemo::win
