// PNG through libpng's simplified interface, which handles every colour type and bit depth and
// reports errors without jumping through our frames.
#include <png.h>

#include <cstring>

#include "decoders.h"

namespace vemo::imaging::detail {

DecodeStatus decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    png_image_free(&png);
    return DecodeStatus::Corrupt;
  }
  if (static_cast<std::uint64_t>(png.width) * png.height > options.maxPixels) {
    png_image_free(&png);
    return DecodeStatus::TooLarge;
  }
  if (DecodeStatus s = allocate(png.width, png.height, options, out); s != DecodeStatus::Ok) {
    png_image_free(&png);
    return s;
  }
  png.format = PNG_FORMAT_BGRA;
  cairo_surface_t* surface = out.surface();
  const int stride = cairo_image_surface_get_stride(surface);
  if (!png_image_finish_read(&png, nullptr, cairo_image_surface_get_data(surface), stride, nullptr)) {
    png_image_free(&png);
    out = Image();
    return DecodeStatus::Truncated;
  }
  // Mostly transparent pixels become the key colour; the rest are taken as opaque.
  const std::uint32_t key = pixelOf(options.transparentColour);
  const int width = out.width(), height = out.height();
  for (int y = 0; y < height; ++y) {
    std::uint32_t* p = row(surface, y);
    for (int x = 0; x < width; ++x) p[x] = (p[x] >> 24) < 128 ? key : p[x] | 0xFF000000u;
  }
  return DecodeStatus::Ok;
}

}  // namespace vemo::imaging::detail
