// Helpers shared by the files of the window API.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <win/window.h>

#include "handle.h"
#include "registry.h"

namespace vemo::win {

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

}  // namespace vemo::win
