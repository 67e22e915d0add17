// The scroll calls on a scroll bar control are its messages; a window's own bars do not exist.
#include <win/queue.h>
#include <win/scroll.h>
#include <win/window.h>

// Turns the arguments into one SBM_ message for the control and hands back the control's answer;
// the two range calls return TRUE instead, whatever it says. For a bar other than SB_CTL, or a
// null pointer where one is required, nothing is sent and the result is 0 or FALSE.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (bar != SB_CTL || !info) return 0;
  return static_cast<int>(
      SendMessage(hwnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (bar != SB_CTL || !info) return FALSE;
  return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar != SB_CTL) return 0;
  return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), static_cast<LPARAM>(redraw)));
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar != SB_CTL) return 0;
  return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND hwnd, int bar, int min_pos, int max_pos, BOOL redraw) {
  if (bar != SB_CTL) return FALSE;
  // The limits fill both parameters, so the choice to redraw has to be made by the message number.
  SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(min_pos),
              static_cast<LPARAM>(max_pos));
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min_pos, int* max_pos) {
  if (bar != SB_CTL || !min_pos || !max_pos) return FALSE;
  // The limits come back through the two pointers, not in the message's result.
  SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min_pos), reinterpret_cast<LPARAM>(max_pos));
  return TRUE;
}
