/*
 * Fills a logical rectangle by converting its corners to device coordinates and writing rows of
 * one pixel value inside the clip, marking each written part dirty. A helper puts swapped
 * rectangle edges in order.
 */
#include "raster.h"

#include <algorithm>

namespace vemo::gdi {

void fillSolid(DeviceContext& dc, const RECT& logical, COLORREF colour) {
  if (!dc.drawable()) return;
  const POINT a = dc.toDevice(logical.left, logical.top);
  const POINT b = dc.toDevice(logical.right, logical.bottom);
  const PixelView view = dc.pixels();
  // RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000 before the surface's opaque bits are added.
  const std::uint32_t value = pixelOf(colour) | view.opaque();
  forEachClipRect(dc, RECT{a.x, a.y, b.x, b.y}, [&](int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row) std::fill_n(view.row(row) + x, w, value);
    dc.markDirty(x, y, w, h);
  });
}

RECT normalisedRect(int left, int top, int right, int bottom) {
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

}  // namespace vemo::gdi
