// Painting: WM_PAINT and WM_ERASEBKGND with BeginPaint/EndPaint, and device contexts onto a
// window. Every top-level window of this process has a backing surface; a window paints into its
// part of it, clipped to what of it is visible (its ancestors' rectangles, less its visible
// children and the siblings above it, as windows here always clip children and siblings), and
// EndPaint or ReleaseDC show the result through the display.
#pragma once

#include <base/wintypes.h>

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // the background still needs erasing (WM_ERASEBKGND returned 0)
  RECT rcPaint{};       // client coordinates
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32]{};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A DC onto the window's client area (nothing validated), or with a null window a memory DC for
// making compatible DCs and bitmaps. Give it back with ReleaseDC, which shows what was drawn.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

namespace vemo::win {

// Writes what a top-level window of this process shows (its backing surface) as a PNG file.
bool SaveWindowPng(HWND hwnd, const char* path);

}  // namespace vemo::win
