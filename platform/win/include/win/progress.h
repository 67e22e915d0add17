// The progress bar control's class name, styles and messages.
#pragma once

#include <base/wintypes.h>
#include <win/messages.h>

inline constexpr wchar_t PROGRESS_CLASS[] = L"msctls_progress32";

// The bar fills upwards instead of rightwards.
constexpr DWORD PBS_VERTICAL = 0x04;
constexpr DWORD PBS_SMOOTH = 0x01;

constexpr UINT PBM_SETRANGE = WM_USER + 1;    // lParam MAKELPARAM(min, max), 16-bit; the old range likewise
constexpr UINT PBM_SETPOS = WM_USER + 2;      // wParam position; the previous position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;    // wParam signed step; the previous position
constexpr UINT PBM_SETSTEP = WM_USER + 4;     // wParam step; the previous step
constexpr UINT PBM_STEPIT = WM_USER + 5;      // advances by the step, wrapping past the top; the previous position
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // wParam min, lParam max (32-bit)
constexpr UINT PBM_GETRANGE = WM_USER + 7;    // wParam TRUE for min, FALSE for max; lParam PBRANGE* or null
constexpr UINT PBM_GETPOS = WM_USER + 8;
constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;  // lParam COLORREF, CLR_DEFAULT for the default; the old colour
constexpr UINT PBM_SETBKCOLOR = 0x2001;        // lParam COLORREF, CLR_DEFAULT for the default; the old colour

struct PBRANGE {
  int iLow = 0;
  int iHigh = 0;
};
using PPBRANGE = PBRANGE*;
