// Fitting pictures into rectangles: placement, smooth scaled copies, thumbnails and drawing.
#include <algorithm>

#include <gdi/surface.h>

#include "decoders.h"

namespace vemo::imaging {

// Works out which part of a picture goes where in a box, then uses that to make smaller copies or
// to draw through GDI. Placement is pure arithmetic: Contain narrows the destination, Cover
// narrows the source, and Stretch or an empty size keeps the whole picture and the whole box.
// Thumbnails are decoded with the wanted size as a hint and then resampled by cairo, while drawing
// leaves the resampling to StretchBlt.
Placement PlaceImage(int width, int height, const RECT& box, Fit fit) {
  Placement p{{0, 0, width, height}, box};
  const long boxW = box.right - box.left, boxH = box.bottom - box.top;
  if (width <= 0 || height <= 0 || boxW <= 0 || boxH <= 0 || fit == Fit::Stretch) return p;
  // Compare width/height with boxW/boxH without rounding: width * boxH against height * boxW.
  const long long wide = static_cast<long long>(width) * boxH;
  const long long tall = static_cast<long long>(height) * boxW;
  if (fit == Fit::Contain) {
    if (wide > tall) {  // limited by the width
      // A 400 x 200 picture in a 100 x 100 box gives 200 * 100 / 400 = 50 rows, starting 25 below
      // the top. The minimum of 1 keeps very flat pictures from rounding away to nothing.
      const long h = std::max(1L, static_cast<long>(static_cast<long long>(height) * boxW / width));
      p.destination.top = box.top + (boxH - h) / 2;
      p.destination.bottom = p.destination.top + h;
    } else {
      const long w = std::max(1L, static_cast<long>(static_cast<long long>(width) * boxH / height));
      p.destination.left = box.left + (boxW - w) / 2;
      p.destination.right = p.destination.left + w;
    }
  } else {  // Cover: cut the overflowing side of the source
    // With the same 400 x 200 picture and 100 x 100 box, w is 200 * 100 / 100 = 200, so source
    // columns 100 to 300 are kept.
    if (wide > tall) {
      const long w = std::max(1L, static_cast<long>(static_cast<long long>(height) * boxW / boxH));
      p.source.left = (width - w) / 2;
      p.source.right = p.source.left + w;
    } else {
      const long h = std::max(1L, static_cast<long>(static_cast<long long>(width) * boxH / boxW));
      p.source.top = (height - h) / 2;
      p.source.bottom = p.source.top + h;
    }
  }
  return p;
}

Image ScaleToFit(const Image& image, int width, int height) {
  if (image.empty() || width <= 0 || height <= 0) return Image();
  const Placement p = PlaceImage(image.width(), image.height(), RECT{0, 0, width, height}, Fit::Contain);
  int w = p.destination.right - p.destination.left;
  int h = p.destination.bottom - p.destination.top;
  // Never enlarges: 50 x 40 asked to fit 100 x 100 would be placed as 100 x 80, but stays 50 x 40.
  if (image.width() <= width && image.height() <= height) w = image.width(), h = image.height();
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(target);
    return Image();
  }
  cairo_t* cr = cairo_create(target);
  // Each axis has its own factor because w and h were rounded separately; the picture then fills
  // the target exactly.
  cairo_scale(cr, static_cast<double>(w) / image.width(), static_cast<double>(h) / image.height());
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  // Repeats the edge pixels outward, so that filtering at the border does not mix in transparent
  // black.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return Image(target);
}

Decoded DecodeThumbnail(std::span<const std::uint8_t> bytes, int width, int height, DecodeOptions options) {
  // Lets a JPEG be decoded at reduced scale, though not below this size: 4000 x 3000 for 200 x 200
  // decodes at 1/8 as 500 x 375, then shrinks to 200 x 150.
  options.fitWidth = width;
  options.fitHeight = height;
  Decoded decoded = Decode(bytes, options);
  if (decoded.ok()) decoded.image = ScaleToFit(decoded.image, width, height);
  if (decoded.ok() && decoded.image.empty()) decoded.status = DecodeStatus::NoMemory;
  return decoded;
}

namespace {

BOOL drawSurface(HDC hdc, const RECT& box, cairo_surface_t* surface, Fit fit) {
  HDC source = CreateSurfaceDC(surface);
  if (!source) return FALSE;
  const Placement p =
      PlaceImage(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), box, fit);
  const int previousMode = SetStretchBltMode(hdc, HALFTONE);
  // With Contain, the parts of the box outside the destination are left unpainted.
  const BOOL ok = StretchBlt(hdc, p.destination.left, p.destination.top, p.destination.right - p.destination.left,
                             p.destination.bottom - p.destination.top, source, p.source.left, p.source.top,
                             p.source.right - p.source.left, p.source.bottom - p.source.top, SRCCOPY);
  if (previousMode) SetStretchBltMode(hdc, previousMode);
  DeleteDC(source);
  return ok;
}

}  // namespace

BOOL DrawBitmapScaled(HDC hdc, const RECT& box, HBITMAP bitmap, Fit fit) {
  cairo_surface_t* surface = GetBitmapSurface(bitmap);
  return surface ? drawSurface(hdc, box, surface, fit) : FALSE;
}

BOOL DrawImageFile(HDC hdc, const RECT& box, const std::filesystem::path& path, Fit fit) {
  DecodeOptions options;
  // The picture may come back smaller than the file's, so drawSurface places it by the decoded
  // surface's own size.
  options.fitWidth = box.right - box.left;
  options.fitHeight = box.bottom - box.top;
  const Decoded decoded = DecodeFile(path, options);
  return decoded.ok() ? drawSurface(hdc, box, decoded.image.surface(), fit) : FALSE;
}

}  // namespace vemo::imaging
