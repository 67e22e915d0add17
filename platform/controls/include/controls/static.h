// The "STATIC" window class: a line or block of text, left, centred or right, on the brush the
// parent gives in WM_CTLCOLORSTATIC (or on what lies under it when the parent gives none).
#pragma once

#include <base/wintypes.h>
#include <win/dialog.h>
#include <win/messages.h>

inline constexpr wchar_t WC_STATIC[] = L"STATIC";

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_TYPEMASK = 0x001F;
// Clicks reach the parent as WM_COMMAND with STN_CLICKED.
constexpr DWORD SS_NOTIFY = 0x0100;

constexpr WORD STN_CLICKED = 0;
