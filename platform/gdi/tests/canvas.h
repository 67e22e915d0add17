// A memory DC with its own bitmap, filled with one colour, and helpers to look at its pixels.
#pragma once

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <gdi/surface.h>

#include <algorithm>
#include <set>

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Canvas {
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : width(width), height(height) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, width, height);
    initial = SelectObject(dc, bitmap);
    FillSolidRect(dc, 0, 0, width, height, fill);
  }
  ~Canvas() {
    SelectObject(dc, initial);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }

  // The bounding box of pixels that differ from the background, empty when none.
  RECT inkBox(COLORREF background) const {
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) != background) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  bool blank(COLORREF background) const { return inkBox(background).right == 0; }
  std::set<COLORREF> colours(const RECT& area) const {
    std::set<COLORREF> found;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) found.insert(at(x, y));
    return found;
  }

  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ initial;
};

// A font selected into a DC for the scope; restores the previous one and deletes its own.
struct ScopedFont {
  ScopedFont(HDC dc, int height, const wchar_t* face = L"Arial", BYTE quality = ANTIALIASED_QUALITY, int width = 0,
             int weight = FW_NORMAL)
      : dc(dc) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfQuality = quality;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    font = CreateFontIndirect(&lf);
    previous = SelectObject(dc, font);
  }
  ~ScopedFont() {
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;
  HDC dc;
  HFONT font;
  HGDIOBJ previous;
};
