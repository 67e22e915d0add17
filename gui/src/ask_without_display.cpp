#include "ask.h"

namespace gui {

// Built without the standard controls there is nobody to ask, and "No" keeps the existing file.
bool AskYesNo(const CString&, const CString&) { return false; }

}  // namespace gui
