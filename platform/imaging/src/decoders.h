// The format decoders behind Decode. Each checks the declared size against the cap before it
// allocates and leaves `out` empty unless it returns Ok.
#pragma once

#include <imaging/imaging.h>

namespace vemo::imaging::detail {

DecodeStatus decodeBmp(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out);
DecodeStatus decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out);
DecodeStatus decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out);
// A JPEG at 1/8 scale from its DC coefficients alone; Unsupported when the general decoder must
// take it (another scale, an unusual form, or anything odd in the data).
DecodeStatus decodeJpegDc(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out);
// The largest reduction (1, 2, 4 or 8) that still covers the options' fit box.
int jpegScaleDenominator(long width, long height, const DecodeOptions& options);
DecodeStatus decodeGif(std::span<const std::uint8_t> bytes, const DecodeOptions& options, Image& out);

// A zeroed RGB24 surface for a picture of that size, or the reason there is none.
DecodeStatus allocate(std::int64_t width, std::int64_t height, const DecodeOptions& options, Image& out);

// Pixel rows of an image being filled.
inline std::uint32_t* row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                          static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(surface)) * y);
}

constexpr std::uint32_t pixelOf(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace vemo::imaging::detail
