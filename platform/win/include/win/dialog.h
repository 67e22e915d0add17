// The dialog manager's keyboard interface: command ids of the standard buttons, the codes a
// control answers to WM_GETDLGCODE, and IsDialogMessage with the tab and group walks it uses.
#pragma once

#include <base/wintypes.h>
#include <win/messages.h>

// Standard command ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Button notification carried in the high word of WM_COMMAND's wParam.
constexpr WORD BN_CLICKED = 0;

// WM_GETDLGCODE answers.
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// The default push button of a dialog.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// WM_NOTIFY: lParam points at one of these (or a larger record that starts with it).
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
using LPNMHDR = NMHDR*;

// Handles a message meant for the dialog or one of its controls: Tab moves the focus among
// WS_TABSTOP controls, the arrow keys within a WS_GROUP group, Enter sends the default button's
// command (IDOK without one), Esc sends IDCANCEL; a control that answers WM_GETDLGCODE with
// DLGC_WANTALLKEYS (or DLGC_WANTTAB, DLGC_WANTARROWS for those keys) gets the key instead. Every
// other message for the dialog is translated and dispatched. FALSE when the message is for
// another window.
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
// The next (or previous) visible, enabled WS_TABSTOP child after control, wrapping round; the
// first such child when control is null. Null when there is none.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of control's group, wrapping within the group.
// A group starts at a WS_GROUP child and runs to the next one.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

inline BOOL IsDialogMessageW(HWND dialog, LPMSG msg) { return IsDialogMessage(dialog, msg); }
