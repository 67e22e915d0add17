/*
 * Asks through a modal box; a box that fails counts as No.
 */
#include <controls/message_box.h>

#include "ask.h"

namespace gui {

bool AskYesNo(const CString& text, const CString& caption) {
  return MessageBoxW(nullptr, text, caption, MB_YESNO) == IDYES;
}

}  // namespace gui
