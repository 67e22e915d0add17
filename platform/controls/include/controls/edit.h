// The "EDIT" window class: a single line or a block of text the user types into, with a caret,
// a selection, a length limit and the messages and notifications its parent uses.
//
// Text is laid out by the drawing layer, so right-to-left and Chinese text show and edit as
// they should. A multi-line edit wraps words at its width unless ES_AUTOHSCROLL asks for
// horizontal scrolling instead; lines are separated by "\r\n". The limit only refuses typing and
// replacing beyond it: WM_SETTEXT, or a lower limit, never cut the text. EM_UNDO takes back the
// last single change (one typed character, one deletion, one replacement); undoing again redoes.
// Colours come from the parent: WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC while the edit is
// read-only or disabled.
#pragma once

#include <base/wintypes.h>
#include <win/dialog.h>
#include <win/messages.h>

inline constexpr wchar_t WC_EDIT[] = L"EDIT";

// Edit styles.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

// Edit messages.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Notifications, in the high word of WM_COMMAND's wParam.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_MAXTEXT = 0x0501;
