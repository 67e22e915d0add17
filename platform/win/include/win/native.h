// A native display window inside a window of ours, for pictures drawn by another library (a video
// sink draws into it directly). The window's own painting no longer reaches that area.
#pragma once

#include <cstdint>

#include <base/wintypes.h>

namespace vemo::win {

// Creates the native window over hwnd's client area, or brings it in line with hwnd's current
// position, size and visibility; call it again after moving, resizing, showing or hiding hwnd.
// With `part` (client coordinates, cut to the client area) it covers only that part, and hwnd's
// own painting shows around it. Returns the display's window id (an X window id), 0 when the
// display has no native windows.
std::uint64_t AttachNativeWindow(HWND hwnd, const RECT* part = nullptr);
void DetachNativeWindow(HWND hwnd);

}  // namespace vemo::win
