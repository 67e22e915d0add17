// The "COMBOBOX" window class as a drop-down list (CBS_DROPDOWNLIST): a field showing the chosen
// entry with an arrow at its right. The height given at creation is the field together with its
// list; the window itself takes the height of one row of its font. A tap on the field opens the
// list as a pop-up below it (above it when there is no room below) and holds the touch: a tap on
// an entry chooses it and closes the list, a tap anywhere else closes it without a change.
// The parent hears CBN_DROPDOWN, CBN_SELENDOK or CBN_SELENDCANCEL, CBN_CLOSEUP and, when the
// choice changed, CBN_SELCHANGE through WM_COMMAND, in that order.
#pragma once

#include <base/wintypes.h>
#include <win/dialog.h>
#include <win/messages.h>

inline constexpr wchar_t WC_COMBOBOX[] = L"COMBOBOX";

// Styles. Every combo box here behaves as a drop-down list.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;

// Messages.
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;

constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;

// Notifications (high word of WM_COMMAND's wParam).
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;
