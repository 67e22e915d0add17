// Pixel copies between DCs: BitBlt with the common raster operations, StretchBlt, TransparentBlt,
// PatBlt, GradientFill, GetPixel and SetPixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "raster.h"

using namespace vemo::gdi;

namespace {

// These operations combine at most the brush and the destination. BitBlt and StretchBlt send them
// to PatBlt before looking at the source DC, so the source may be null.
bool needsNoSource(DWORD rop) {
  return rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

// Source pixels, copied out first when source and destination share a surface so that
// overlapping copies read what was there before. Rows are addressed from the area's left edge.
struct SourcePixels {
  PixelView view;
  // In device coordinates of the source, already clamped to the pixels that exist.
  RECT area{};
  // Empty means that the rows are read straight from the surface.
  std::vector<std::uint32_t> copy;
  // y is a row of the source surface, but index 0 of the result is column area.left: with
  // area.left 5, element 2 is source column 7. Both branches keep to this, so callers need not
  // know whether a copy was made.
  const std::uint32_t* row(int y) const {
    if (copy.empty()) return view.row(y) + area.left;
    return copy.data() + static_cast<std::size_t>(y - area.top) * (area.right - area.left);
  }
};

SourcePixels readSource(DeviceContext& src, DeviceContext& dst, const RECT& deviceArea) {
  SourcePixels s;
  s.view = src.pixels();
  s.area = deviceArea;
  // Compares surfaces rather than DCs, so two DCs drawing on one surface also get the copy.
  if (src.surface() != dst.surface()) return s;
  const int w = deviceArea.right - deviceArea.left;
  const int h = deviceArea.bottom - deviceArea.top;
  s.copy.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::copy_n(s.view.row(deviceArea.top + y) + deviceArea.left, w, s.copy.data() + static_cast<std::size_t>(y) * w);
  return s;
}

// Maps destination pixels to source pixels by nearest neighbour; the identity when sizes match.
struct Mapping {
  int dstX, dstY, dstW, dstH;  // device
  int srcX, srcY, srcW, srcH;  // device
  int sourceX(int x) const {
    if (srcW == dstW) return srcX + (x - dstX);
    // Samples at the middle of each destination pixel, hence the doubled offset plus one.
    // Shrinking 4 columns to 2 takes columns 1 and 3 (1*4/4 and 3*4/4); growing 2 to 4 takes 0, 0,
    // 1, 1. The product is 64-bit so that large extents do not overflow.
    return srcX + static_cast<int>((static_cast<long long>(x - dstX) * 2 + 1) * srcW / (2LL * dstW));
  }
  int sourceY(int y) const {
    if (srcH == dstH) return srcY + (y - dstY);
    return srcY + static_cast<int>((static_cast<long long>(y - dstY) * 2 + 1) * srcH / (2LL * dstH));
  }
};

// Runs fn(dstPixel&, srcPixel, opaque) over the destination rectangle, inside the clip and where
// the mapped source pixel exists. Source pixels come without their top byte.
template <typename Fn>
bool blit(HDC hdcDst, int x, int y, int w, int h, HDC hdcSrc, int xs, int ys, int ws, int hs, Fn&& fn) {
  DeviceContext* dst = findDc(hdcDst);
  DeviceContext* src = findDc(hdcSrc);
  if (!dst || !src) return false;
  // A destination without width or height is a success that draws nothing; otherwise a negative
  // extent or an empty source is a failure.
  if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return w == 0 || h == 0;
  // The stock bitmap of a fresh memory DC accepts drawing and ignores it, so this counts as
  // success.
  if (!dst->drawable()) return true;
  const POINT d = dst->toDevice(x, y);
  const POINT s = src->toDevice(xs, ys);
  const Mapping map{d.x, d.y, w, h, s.x, s.y, ws, hs};
  const PixelView out = dst->pixels();
  const PixelView in = src->pixels();
  // The part of the source that exists, clamped; destination pixels mapping outside it stay.
  const RECT srcArea{std::max<LONG>(s.x, 0), std::max<LONG>(s.y, 0), std::min(s.x + ws, in.width),
                     std::min(s.y + hs, in.height)};
  // A source rectangle wholly off its surface is also a success without drawing. Past this point
  // the area is not empty, which SourcePixels relies on, since an empty copy means that none was
  // made.
  if (srcArea.right <= srcArea.left || srcArea.bottom <= srcArea.top) return true;
  const SourcePixels pixels = readSource(*src, *dst, srcArea);
  const std::uint32_t opaque = out.opaque();
  std::vector<int> columns;  // per destination column: source column from the area's left, or -1
  forEachClipRect(*dst, RECT{d.x, d.y, d.x + w, d.y + h}, [&](int cx, int cy, int cw, int ch) {
    const bool identity = ws == w;
    int from = cx, to = cx + cw;  // with the identity mapping: the columns whose source exists
    if (identity) {
      // Moves the bounds of the existing source into destination columns. With s.x = -3, d.x = 10
      // and a width of 8, the source starts at column 0, so drawing starts at 0 + 3 + 10 = 13 and
      // columns 10 to 12 keep their pixels.
      from = std::max<int>(cx, srcArea.left - s.x + d.x);
      to = std::min<int>(cx + cw, srcArea.right - s.x + d.x);
    } else {
      columns.resize(static_cast<std::size_t>(cw));
      // The column mapping is the same for each row, so its divisions are done once per clip
      // rectangle.
      for (int i = 0; i < cw; ++i) {
        const int sx = map.sourceX(cx + i);
        columns[static_cast<std::size_t>(i)] = sx >= srcArea.left && sx < srcArea.right ? sx - srcArea.left : -1;
      }
    }
    // Turns a destination column into an index from the area's left edge. In the example above it
    // is -3 - 10 - 0 = -13, so column 13 reads element 0.
    const int shift = s.x - d.x - srcArea.left;
    for (int row = cy; row < cy + ch; ++row) {
      const int sy = map.sourceY(row);
      if (sy < srcArea.top || sy >= srcArea.bottom) continue;
      std::uint32_t* p = out.row(row);
      const std::uint32_t* sp = pixels.row(sy);
      if (identity) {
        for (int col = from; col < to; ++col) fn(p[col], sp[col + shift] & 0xFFFFFF, opaque);
      } else {
        for (int i = 0; i < cw; ++i) {
          const int sx = columns[static_cast<std::size_t>(i)];
          if (sx >= 0) fn(p[cx + i], sp[sx] & 0xFFFFFF, opaque);
        }
      }
    }
    // Reports the whole clip rectangle, including pixels skipped for lack of a source; a generous
    // area costs little, a missed one could leave cairo with old pixels.
    dst->markDirty(cx, cy, cw, ch);
  });
  return true;
}

// Each raster operation as its own inlined kernel.
template <typename Op>
BOOL blitWith(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, Op op) {
  return blit(dst, x, y, w, h, src, xs, ys, ws, hs,
              [op](std::uint32_t& d, std::uint32_t s, std::uint32_t opaque) {
                // The kernels may set the top byte: ~0x0000FF is 0xFFFFFF00. The outer mask
                // removes it before the destination's own opaque bits go in.
                d = (op(s, d & 0xFFFFFF) & 0xFFFFFF) | opaque;
              })
             ? TRUE
             : FALSE;
}

BOOL blitRop(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  using U = std::uint32_t;
  switch (rop) {
    case SRCCOPY: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U) { return s; });
    case SRCPAINT: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U d) { return s | d; });
    case SRCAND: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U d) { return s & d; });
    case SRCINVERT: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U d) { return s ^ d; });
    case SRCERASE: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U d) { return s & ~d; });
    case NOTSRCCOPY: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U) { return ~s; });
    case NOTSRCERASE: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U d) { return ~(s | d); });
    case MERGEPAINT: return blitWith(dst, x, y, w, h, src, xs, ys, ws, hs, [](U s, U d) { return ~s | d; });
    // An operation that is not listed fails without touching the destination.
    default: return FALSE;
  }
}

// A smooth scaled copy through cairo (HALFTONE stretch mode).
bool smoothStretch(DeviceContext& dst, int x, int y, int w, int h, DeviceContext& src, int xs, int ys, int ws, int hs) {
  if (!dst.drawable()) return true;
  cairo_surface_t* source = src.surface();
  cairo_surface_t* temp = nullptr;
  if (source == dst.surface()) {
    // Reading and writing one surface through cairo would be undefined: copy it first.
    temp = cairo_surface_create_similar_image(source, CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(source),
                                              cairo_image_surface_get_height(source));
    // The whole surface is copied, not just the source rectangle, so source coordinates stay the
    // same for the copy.
    cairo_t* c = cairo_create(temp);
    cairo_set_source_surface(c, source, 0, 0);
    cairo_paint(c);
    cairo_destroy(c);
    source = temp;
  }
  CairoScope scope(dst);
  cairo_t* cr = scope.get();
  const POINT s = src.toDevice(xs, ys);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(w) / ws, static_cast<double>(h) / hs);
  cairo_set_source_surface(cr, source, -s.x, -s.y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, s.x, s.y, ws, hs);
  cairo_fill(cr);
  // The pattern set on cr holds its own reference, so this one can go while the scope is still
  // open.
  if (temp) cairo_surface_destroy(temp);
  return true;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  // Unlike blit, negative extents are not refused here; the corners go through normalisedRect
  // instead.
  const RECT area = normalisedRect(x, y, x + width, y + height);
  const Brush* brush = dc->state.brush.get();
  switch (rop) {
    case BLACKNESS: fillSolid(*dc, area, RGB(0, 0, 0)); return TRUE;
    case WHITENESS: fillSolid(*dc, area, RGB(255, 255, 255)); return TRUE;
    case DSTINVERT: transformPixels(*dc, area, [](std::uint32_t p) { return ~p; }); return TRUE;
    case PATCOPY:
      // With a null brush the call succeeds and leaves the pixels alone, here and in PATINVERT.
      if (!brush->isNull()) fillSolid(*dc, area, brush->colour);
      return TRUE;
    case PATINVERT:
      if (!brush->isNull()) {
        // A COLORREF and a pixel order their channels differently, so the brush colour is
        // converted before the XOR. Applying the same pattern twice restores the old colour.
        const std::uint32_t pattern = pixelOf(brush->colour);
        transformPixels(*dc, area, [pattern](std::uint32_t p) { return p ^ pattern; });
      }
      return TRUE;
    default: return FALSE;
  }
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  if (needsNoSource(rop)) return PatBlt(dst, x, y, width, height, rop);
  return blitRop(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                DWORD rop) {
  // Equal sizes need no scaling, so HALFTONE has no effect on them and they take the plain copy.
  if (width == srcWidth && height == srcHeight) return BitBlt(dst, x, y, width, height, src, xSrc, ySrc, rop);
  if (needsNoSource(rop)) return PatBlt(dst, x, y, width, height, rop);
  DeviceContext* d = findDc(dst);
  DeviceContext* s = findDc(src);
  if (!d || !s) return FALSE;
  if (rop == SRCCOPY && d->state.stretchMode == HALFTONE && width > 0 && height > 0 && srcWidth > 0 && srcHeight > 0)
    return smoothStretch(*d, x, y, width, height, *s, xSrc, ySrc, srcWidth, srcHeight) ? TRUE : FALSE;
  return blitRop(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparentColour) {
  // Source pixels reach the kernel without their top byte, so the key is cut to 24 bits to compare
  // equal.
  const std::uint32_t key = pixelOf(transparentColour & 0xFFFFFF);
  return blit(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight,
              [key](std::uint32_t& d, std::uint32_t s, std::uint32_t opaque) {
                if (s != key) d = s | opaque;
              })
             ? TRUE
             : FALSE;
}

namespace {

BYTE channel(COLOR16 value) { return static_cast<BYTE>(value >> 8); }

// step runs from 0, which gives a, to steps, which gives b. From 0 to 255 in 4 steps, step 1 gives
// (255 + 2) / 4 = 64. A falling channel is computed on the positive difference and then negated,
// because integer division truncates towards zero: 255 to 0 gives 255 - 64 = 191.
COLORREF blend(const TRIVERTEX& a, const TRIVERTEX& b, int step, int steps) {
  auto mix = [&](COLOR16 ca, COLOR16 cb) {
    const int from = channel(ca);
    const int to = channel(cb);
    // A gradient one pixel long has zero steps; it takes the start colour instead of dividing by
    // zero.
    if (steps <= 0) return static_cast<BYTE>(from);
    // Rounded so that both ends come out exact.
    const int delta = (to - from) * step;
    return static_cast<BYTE>(from + (delta >= 0 ? (delta + steps / 2) / steps : -((-delta + steps / 2) / steps)));
  };
  return RGB(mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue));
}

}  // namespace

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V)) return FALSE;
  const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
  for (ULONG i = 0; i < meshCount; ++i) {
    // Checked per rectangle while drawing, so a bad index returns FALSE with the earlier
    // rectangles already painted.
    if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
    // Copies, so that the swap below leaves the caller's vertices as they were.
    TRIVERTEX a = vertices[rects[i].UpperLeft];
    TRIVERTEX b = vertices[rects[i].LowerRight];
    const bool horizontal = mode == GRADIENT_FILL_RECT_H;
    // The colour runs from the vertex nearer the left (or top) edge to the other.
    if ((horizontal && a.x > b.x) || (!horizontal && a.y > b.y)) std::swap(a, b);
    // The swap orders the gradient's axis alone; the other axis may still run backwards and is put
    // right here.
    const RECT area = normalisedRect(a.x, a.y, b.x, b.y);
    const int span = horizontal ? area.right - area.left : area.bottom - area.top;
    for (int step = 0; step < span; ++step) {
      // Uses span - 1 so that the last strip gets the end colour exactly: a span of 5 runs through
      // steps 0 to 4 of 4.
      const COLORREF colour = blend(a, b, step, span - 1);
      const RECT strip = horizontal ? RECT{area.left + step, area.top, area.left + step + 1, area.bottom}
                                    : RECT{area.left, area.top + step, area.right, area.top + step + 1};
      fillSolid(*dc, strip, colour);
    }
  }
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !dc->drawable()) return CLR_INVALID;
  const POINT p = dc->toDevice(x, y);
  // This test is all that stands between the coordinates and the raw pixel access below, so the
  // effective clip must not reach beyond the surface.
  if (!cairo_region_contains_point(dc->effectiveClip(), p.x, p.y)) return CLR_INVALID;
  return colourOf(dc->pixels().row(p.y)[p.x]);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !dc->drawable()) return CLR_INVALID;
  const POINT p = dc->toDevice(x, y);
  if (!cairo_region_contains_point(dc->effectiveClip(), p.x, p.y)) return CLR_INVALID;
  const PixelView view = dc->pixels();
  view.row(p.y)[p.x] = pixelOf(colour) | view.opaque();
  // The pixel was written behind cairo's back, so the change has to be reported, as after a blit.
  dc->markDirty(p.x, p.y, 1, 1);
  // The top byte is cleared, so a successful result cannot be mistaken for CLR_INVALID.
  return colour & 0xFFFFFF;
}
