// Bitmaps: compatible bitmaps, 32-bit DIB sections and bitmaps over existing surfaces.
#include <cstdlib>
#include <cstring>

#include <gdi/surface.h>

#include "dc.h"

using namespace vemo::gdi;

namespace {

// Takes over one reference to the surface: callers pass a surface they have just created or add a
// reference first. A null surface gives a null handle, which lets the creation functions pass on a
// failed allocation unchecked.
HBITMAP adopt(cairo_surface_t* surface, bool bottomUp = false, bool dib = false) {
  if (!surface) return nullptr;
  auto bitmap = std::make_unique<Bitmap>(surface);
  bitmap->bottomUp = bottomUp;
  bitmap->dib = dib;
  return handleOf<HBITMAP>(HandleTable::instance().add(std::move(bitmap)));
}

// Cairo tells user data apart by the key's address, not its content, so this has to be one object
// that lives as long as the program.
const cairo_user_data_key_t kOwnedPixels{};

// A surface over a buffer of our own, so that rows can run bottom-up as a DIB's do.
cairo_surface_t* newDibSurface(int width, int height, bool bottomUp, void** bits) {
  // The limit also keeps the arithmetic below in range: the largest stride is 32767 * 4 = 131068,
  // which fits an int with either sign.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  auto* buffer = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(height), stride));
  if (!buffer) return nullptr;
  // Cairo wants the address of the top row, which is the last one in a bottom-up buffer. For 10 by
  // 3 pixels the stride is 40: the top row starts at buffer + 80, and the stride of -40 leads to
  // +40 and then +0.
  unsigned char* first = bottomUp ? buffer + stride * static_cast<std::size_t>(height - 1) : buffer;
  const int signedStride = bottomUp ? -static_cast<int>(stride) : static_cast<int>(stride);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(first, CAIRO_FORMAT_RGB24, width, height, signedStride);
  // Once attached, the buffer is freed together with the surface's last reference. If either step
  // fails the buffer is not attached, so it has to be freed by hand after the surface is gone.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kOwnedPixels, buffer, std::free) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    std::free(buffer);
    return nullptr;
  }
  // The caller gets the lowest address whatever the row order; in a bottom-up section that is the
  // bottom row.
  if (bits) *bits = buffer;
  return surface;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) { return adopt(newImageSurface(width, height)); }

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || bitsPerPixel != 32) return nullptr;
  cairo_surface_t* surface = newImageSurface(width, height);
  if (!surface) return nullptr;
  if (bits) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* in = static_cast<const unsigned char*>(bits);
    // Copied row by row because the input is tightly packed at width * 4 bytes, while the
    // surface's stride is cairo's choice.
    for (int y = 0; y < height; ++y)
      std::memcpy(data + y * stride, in + static_cast<std::size_t>(y) * width * 4, width * 4u);
    // Cairo has to be told that its pixels were changed directly, or it may go on using what it
    // cached.
    cairo_surface_mark_dirty(surface);
  }
  return adopt(surface);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before the checks so that a refused call leaves null there rather than a stale
  // pointer.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB)
    return nullptr;
  const bool bottomUp = h.biHeight > 0;
  // Widened before the negation, because the most negative 32-bit height has no positive
  // counterpart in 32 bits. The range check then comes before the cast to int; a height of 0
  // passes here and is refused by newDibSurface.
  const long height = h.biHeight < 0 ? -static_cast<long>(h.biHeight) : h.biHeight;
  if (height > 32767) return nullptr;
  cairo_surface_t* surface = newDibSurface(h.biWidth, static_cast<int>(height), bottomUp, bits);
  return adopt(surface, bottomUp, true);
}

HBITMAP CreateBitmapFromSurface(cairo_surface_t* surface) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return nullptr;
  // The added reference is the one adopt takes over, so the caller keeps its own. A negative
  // stride is how a bottom-up surface is recognised.
  return adopt(cairo_surface_reference(surface), cairo_image_surface_get_stride(surface) < 0);
}

cairo_surface_t* GetBitmapSurface(HBITMAP bitmap) {
  Bitmap* b = HandleTable::instance().find<Bitmap>(bitmap, Kind::Bitmap);
  return b ? b->surface : nullptr;
}

HDC CreateSurfaceDC(cairo_surface_t* surface) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return nullptr;
  // No reference is added here, unlike for a bitmap: the DeviceContext takes its own.
  return handleOf<HDC>(HandleTable::instance().add(std::make_unique<DeviceContext>(surface)));
}

cairo_surface_t* GetDCSurface(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc && dc->drawable() ? dc->surface() : nullptr;
}

BOOL SetDCSystemClip(HDC hdc, HRGN region) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (!region) {
    dc->setSystemClip(nullptr);
    return TRUE;
  }
  Region* r = HandleTable::instance().find<Region>(region, Kind::Region);
  if (!r) return FALSE;
  dc->setSystemClip(r->region);
  return TRUE;
}

BOOL WriteBitmapToPng(HBITMAP bitmap, const char* path) {
  cairo_surface_t* surface = GetBitmapSurface(bitmap);
  if (!surface || !path) return FALSE;
  cairo_surface_flush(surface);
  if (cairo_image_surface_get_stride(surface) > 0 && cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24)
    return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS ? TRUE : FALSE;
  // Bottom-up or alpha-carrying surfaces are copied into a plain opaque one first.
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(copy, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(copy);
  return ok ? TRUE : FALSE;
}
