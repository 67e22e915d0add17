// The program's dialog once it is visible, as WaitForWindow polls it. Header-only: a test that
// includes it links the window layer and the class library itself.
#pragma once

#include <mfc/dialog.h>
#include <win/window.h>

namespace vemo::test {

// title: null for any dialog.
inline HWND VisibleDialog(const wchar_t* title) {
  const HWND dialog = FindWindow(CDialog::kClassName, title);
  return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

}  // namespace vemo::test
