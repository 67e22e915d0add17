// The pop-up menu the demo's menu button opens: a command, a separator, a checked and a disabled
// row, so every look of a row is on show.
#pragma once

#include <gui/cool_menu.h>

namespace vemo::controldemo {

// Adds the rows and makes the (hidden) menu window owned by owner.
void BuildPopupMenu(CCoolMenu& menu, CWnd& owner);

}  // namespace vemo::controldemo
