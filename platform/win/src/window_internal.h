// Helpers shared by the files of the window API.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <win/queue.h>
#include <win/window.h>

#include "handle.h"
#include "registry.h"

namespace vemo::win {

// Tells a window of a change without waiting for it to be handled.
inline void Notify(HandleNumber hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  SendNotifyMessage(HwndOf(hwnd), msg, wparam, lparam);
}

struct Owner {
  pid_t pid = 0;
  std::uint32_t tid = 0;
};

// Owner of a live window.
std::optional<Owner> OwnerOf(HandleNumber hwnd);
// The same for sending a message: a window whose owner died fails at the socket instead.
std::optional<Owner> OwnerForDelivery(HandleNumber hwnd);
bool OwnedByCallingThread(HandleNumber hwnd);
// The window itself, its children and their children, parents before children.
std::vector<HandleNumber> Descendants(HandleNumber hwnd);
HandleNumber TopLevelOf(HandleNumber hwnd);
// Tells the display of the owner process that the registry changed for a top-level window.
void NotifyOwnerDisplay(HandleNumber hwnd);
// After the foreground window went away or was hidden: the topmost visible top-level window.
void PickNewForeground(HandleNumber leaving);
Registry& TheRegistry();

// A place in a window's client area, in that window's coordinates.
struct WindowArea {
  HandleNumber hwnd = 0;
  RECT rect{};
};
// The given places plus the same places in every shown child that overlaps them, and so on down.
// Called with the registry locked.
std::vector<WindowArea> WithShownChildren(Registry::Lock& lock, std::vector<WindowArea> areas);
// A top-level window that hides, moves or goes leaves uncovered what lay below it: every shown
// top-level window under it in the z-order repaints the part of screen_rect it holds, children
// included, whichever process owns it. A null screen_rect means the window's present rectangle.
void RepaintBelow(HandleNumber top, const RECT* screen_rect);

}  // namespace vemo::win
