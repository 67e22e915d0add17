/*
 * Paints simple GDI shapes into a new 32-bit bitmap, with measures taken as fractions of the size.
 */
#include "sat_icon.h"

#include <mfc/dc.h>
#include <mfc/gdiobj.h>

HBITMAP MakeSatIcon(int size) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HBITMAP bitmap = ::CreateBitmap(size, size, 1, 32, nullptr);
  if (!bitmap) return nullptr;
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
  dc.FillSolidRect(0, 0, size, size, RGB(0x28, 0x5A, 0xA0));
  CBrush dish;
  dish.CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  CBrush* oldBrush = dc.SelectObject(&dish);
  const int s = size;
  ::Ellipse(dc.GetSafeHdc(), s / 8, s / 8, s * 3 / 4, s * 3 / 4);
  // The added 1 keeps thin bars visible at small sizes: 32 / 10 + 1 = 4 pixels.
  dc.FillSolidRect(s / 2, s / 2, s / 10 + 1, s * 3 / 8, RGB(0xF0, 0xF0, 0xF0));
  dc.FillSolidRect(s / 4, s * 7 / 8, s / 2, s / 12 + 1, RGB(0xF0, 0xF0, 0xF0));
  dc.FillSolidRect(s * 5 / 8, s / 8, s / 8, s / 8, RGB(0xFF, 0xFF, 0x00));
  // Brush and bitmap leave the DC first; the caller then owns the bitmap.
  dc.SelectObject(oldBrush);
  ::SelectObject(dc.GetSafeHdc(), old);
  return bitmap;
}
