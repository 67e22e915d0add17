// The standard controls in one include, and their registration.
#pragma once

#include <controls/button.h>
#include <controls/combobox.h>
#include <controls/edit.h>
#include <controls/imagelist.h>
#include <controls/listbox.h>
#include <controls/listview.h>
#include <controls/progress.h>
#include <controls/scrollbar.h>
#include <controls/static.h>

namespace vemo::controls {

// Registers the standard window classes ("BUTTON", "STATIC", progress bar, "SCROLLBAR", list view,
// "LISTBOX", "COMBOBOX" and "EDIT") in this process. Loading the library does it already; calling
// it again does nothing. True when every class is registered.
bool RegisterStandardControls();

}  // namespace vemo::controls
