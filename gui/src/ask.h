// Asking the user a yes/no question in a message box without owner.
#pragma once

#include <mfc/cstring.h>

namespace gui {

// True only when the user answers Yes.
bool AskYesNo(const CString& text, const CString& caption);

}  // namespace gui
