// The program's dialog once it is visible, as WaitForWindow polls it. Header-only: a test that
// includes it links the window layer and the class library itself.
#pragma once

#include <mfc/dialog.h>
#include <support/fresh_process.h>
#include <win/window.h>

namespace vemo::test {

// title: null for any dialog. Asked from a fresh process, so that it finds the dialog in the
// session of the case (fresh_process.h).
inline HWND VisibleDialog(const wchar_t* title) {
  return ValueFromFreshProcess([title] {
    const HWND dialog = FindWindow(CDialog::kClassName, title);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
  });
}

}  // namespace vemo::test
