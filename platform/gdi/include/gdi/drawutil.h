// Small drawing helpers that the class library offers on its device-context class, as free
// functions on an HDC, plus the platform's rounded multiply-divide.
#pragma once

#include <gdi/gdi.h>

// Fills the rectangle with one colour; the DC's pens, brushes and colours stay as they are.
BOOL FillSolidRect(HDC hdc, const RECT& rect, COLORREF colour);
BOOL FillSolidRect(HDC hdc, int x, int y, int width, int height, COLORREF colour);

// A one-pixel frame of the rectangle (x, y, width, height): the top row without its last pixel
// and the left column without its last pixel in topLeft; the right column and the bottom row in
// full in bottomRight.
BOOL Draw3dRect(HDC hdc, int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
BOOL Draw3dRect(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);
