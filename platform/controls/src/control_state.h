// Per-window state of a control, kept behind GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY.
#pragma once

#include <win/window.h>

namespace vemo::controls {

template <typename State>
State* StateOf(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

template <typename State>
void AttachState(HWND hwnd) {
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new State{}));
}

template <typename State>
void DetachState(HWND hwnd) {
  delete StateOf<State>(hwnd);
  SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
}

// The parent's answer to WM_CTLCOLOR*, or null when it gives no brush.
HBRUSH ParentBrush(HWND hwnd, UINT msg, HDC hdc);
// Sends WM_COMMAND with a notification code to the control's parent.
void NotifyParent(HWND hwnd, WORD code);

}  // namespace vemo::controls
