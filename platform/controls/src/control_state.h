// Per-window state of a control, kept in the window's extra bytes from WM_NCCREATE to
// WM_NCDESTROY, so that GWLP_USERDATA stays free for the program.
#pragma once

#include <win/window.h>

namespace vemo::controls {

// The first extra bytes of a control's window hold its state.
constexpr int kStateIndex = 0;
constexpr int kStateBytes = sizeof(void*);

template <typename State>
State* StateOf(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, kStateIndex));
}

template <typename State>
void AttachState(HWND hwnd) {
  SetWindowLongPtr(hwnd, kStateIndex, reinterpret_cast<LONG_PTR>(new State{}));
}

template <typename State>
void DetachState(HWND hwnd) {
  delete StateOf<State>(hwnd);
  SetWindowLongPtr(hwnd, kStateIndex, 0);
}

// The parent's answer to WM_CTLCOLOR*, or null when it gives no brush.
HBRUSH ParentBrush(HWND hwnd, UINT msg, HDC hdc);
// Sends WM_COMMAND with a notification code to the control's parent.
void NotifyParent(HWND hwnd, WORD code);

}  // namespace vemo::controls
