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

// A control's window procedure around its handler: the state lives from WM_NCCREATE to
// WM_NCDESTROY, and messages before or after that get the default handling.
template <typename State, LRESULT (*Handle)(HWND, State&, UINT, WPARAM, LPARAM)>
LRESULT StatefulProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) AttachState<State>(hwnd);
  State* state = StateOf<State>(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wparam, lparam);
  if (msg == WM_NCDESTROY) {
    DetachState<State>(hwnd);
    return DefWindowProc(hwnd, msg, wparam, lparam);
  }
  return Handle(hwnd, *state, msg, wparam, lparam);
}

// The parent's answer to WM_CTLCOLOR*, or null when it gives no brush.
HBRUSH ParentBrush(HWND hwnd, UINT msg, HDC hdc);
// Sends WM_COMMAND with a notification code to the control's parent.
void NotifyParent(HWND hwnd, WORD code);

}  // namespace vemo::controls
