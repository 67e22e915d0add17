// Pixel-level work shared by blits, fills and lines: exact, clipped, without anti-aliasing.
#pragma once

#include "dc.h"

namespace vemo::gdi {

// Fills a logical rectangle (right and bottom excluded) with a colour, inside the clip.
void fillSolid(DeviceContext& dc, const RECT& logical, COLORREF colour);

// Applies fn(pixel) -> pixel to every pixel of a logical rectangle inside the clip.
template <typename Fn>
void transformPixels(DeviceContext& dc, const RECT& logical, Fn&& fn) {
  if (!dc.drawable()) return;
  const POINT a = dc.toDevice(logical.left, logical.top);
  const POINT b = dc.toDevice(logical.right, logical.bottom);
  const PixelView view = dc.pixels();
  const std::uint32_t opaque = view.opaque();
  forEachClipRect(dc, RECT{a.x, a.y, b.x, b.y}, [&](int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) {
      std::uint32_t* p = view.row(row) + x;
      for (int i = 0; i < w; ++i) p[i] = (fn(p[i] & 0xFFFFFF) & 0xFFFFFF) | opaque;
    }
    dc.markDirty(x, y, w, h);
  });
}

RECT normalisedRect(int left, int top, int right, int bottom);

}  // namespace vemo::gdi
