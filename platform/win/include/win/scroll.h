// Scroll bars: the bar kinds, the requests a scroll bar sends its parent in WM_HSCROLL and
// WM_VSCROLL, the scroll bar control's messages and the calls that read and set a bar's range,
// page and position.
#pragma once

#include <base/wintypes.h>
#include <win/messages.h>

// Which bar the scroll calls address. Windows here have no frame and so no bars of their own:
// only SB_CTL (hwnd is a scroll bar control) does anything.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// Scroll bar control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// Requests in the low word of WM_HSCROLL/WM_VSCROLL's wParam; for the two thumb requests the high
// word is the position. lParam is the scroll bar control.
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

// Scroll bar control messages.
constexpr UINT SBM_SETPOS = 0x00E0;  // wParam position, lParam redraw; the previous position
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;  // wParam min, lParam max
constexpr UINT SBM_GETRANGE = 0x00E3;  // wParam LPINT min, lParam LPINT max
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;  // wParam redraw, lParam LPSCROLLINFO; the position
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;  // lParam LPSCROLLINFO

// SCROLLINFO fields in use.
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// The new position (as the bar keeps it, clamped to its range).
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// The previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min_pos, int max_pos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min_pos, int* max_pos);
