/*
 * Holds the common ground of the decoders: telling formats apart, owning the cairo surface,
 * allocating pixels under the size limits, and the entry points. DecodeFile reads a whole file and
 * passes it to Decode, which picks a decoder by signature; the decoders shown get their surface
 * from allocate and write its rows directly. Decode then either drops the image or tells cairo
 * that the pixels have changed.
 */
#include <fstream>
#include <utility>

#include <gdi/surface.h>

#include "decoders.h"

namespace vemo::imaging {

namespace {

// Checked against the file's size before a buffer of that size is allocated.
constexpr std::uintmax_t kMaxFileBytes = 256ull * 1024 * 1024;

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
  if (bytes.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (std::uint8_t b : prefix)
    if (bytes[i++] != b) return false;
  return true;
}

}  // namespace

// Looks only at the leading bytes, so a match does not mean the rest is valid. Input shorter than
// a signature does not match it.
ImageFormat DetectFormat(std::span<const std::uint8_t> bytes) {
  if (startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::Png;
  if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) return ImageFormat::Jpeg;
  if (startsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || startsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'}))
    return ImageFormat::Gif;
  if (startsWith(bytes, {'B', 'M'})) return ImageFormat::Bmp;
  return ImageFormat::Unknown;
}

const char* ToString(DecodeStatus status) {
  switch (status) {
    case DecodeStatus::Ok: return "ok";
    case DecodeStatus::UnknownFormat: return "unknown format";
    case DecodeStatus::Corrupt: return "corrupt";
    case DecodeStatus::Truncated: return "truncated";
    case DecodeStatus::TooLarge: return "too large";
    case DecodeStatus::Unsupported: return "unsupported";
    case DecodeStatus::NoMemory: return "out of memory";
    case DecodeStatus::Unreadable: return "unreadable";
  }
  return "?";
}

Image::~Image() {
  if (surface_) cairo_surface_destroy(surface_);
}

Image::Image(Image&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

// Swapping hands the old surface to other, whose destructor releases it. Assigning a temporary
// Image() therefore frees the picture at once, and self-assignment changes nothing.
Image& Image::operator=(Image&& other) noexcept {
  std::swap(surface_, other.surface_);
  return *this;
}

int Image::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Image::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

// Gives CLR_INVALID for an empty image or a point outside it. The flush completes pending cairo
// drawing before memory is read, and red and blue trade places because COLORREF keeps red in the
// low byte.
COLORREF Image::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width() || y >= height()) return CLR_INVALID;
  cairo_surface_flush(surface_);
  const std::uint32_t p = detail::row(surface_, y)[x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

HBITMAP Image::toBitmap() const { return surface_ ? CreateBitmapFromSurface(surface_) : nullptr; }

namespace detail {

DecodeStatus allocate(std::int64_t width, std::int64_t height, const DecodeOptions& options, Image& out) {
  if (width <= 0 || height <= 0) return DecodeStatus::Corrupt;
  // The default cap lets 8192 x 8192 through exactly. The side limit applies separately: 40000 x
  // 10 is refused although its area is small.
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > options.maxPixels || width > 32767 ||
      height > 32767)
    return DecodeStatus::TooLarge;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
  // On failure cairo returns an error surface, not null, so the status must be asked, and that
  // surface is still released.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return DecodeStatus::NoMemory;
  }
  cairo_surface_flush(surface);
  // out is replaced only on success; any picture it held before is released.
  out = Image(surface);
  return DecodeStatus::Ok;
}

}  // namespace detail

Decoded Decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  Decoded result;
  result.format = DetectFormat(bytes);
  switch (result.format) {
    case ImageFormat::Bmp: result.status = detail::decodeBmp(bytes, options, result.image); break;
    case ImageFormat::Png: result.status = detail::decodePng(bytes, options, result.image); break;
    case ImageFormat::Jpeg: result.status = detail::decodeJpeg(bytes, options, result.image); break;
    case ImageFormat::Gif: result.status = detail::decodeGif(bytes, options, result.image); break;
    case ImageFormat::Unknown: result.status = DecodeStatus::UnknownFormat; break;
  }
  if (result.status != DecodeStatus::Ok) {
    // A decoder may fail halfway with a partly filled image, so callers never receive one with a
    // failed status.
    result.image = Image();
  } else {
    // The rows were written behind cairo's back; this makes it drop anything cached about them.
    cairo_surface_mark_dirty(result.image.surface());
  }
  return result;
}

Decoded DecodeFile(const std::filesystem::path& path, const DecodeOptions& options) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  Decoded failed;
  failed.status = DecodeStatus::Unreadable;
  // An empty file counts as Unreadable, as does one whose size cannot be found.
  if (error || size == 0) return failed;
  if (size > kMaxFileBytes) {
    failed.status = DecodeStatus::TooLarge;
    return failed;
  }
  std::vector<std::uint8_t> bytes(size);
  std::ifstream in(path, std::ios::binary);
  // Also fails when the file has shrunk since its size was taken.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return failed;
  return Decode(bytes, options);
}

// The reason for a failure is lost here; use DecodeFile where the status matters.
HBITMAP LoadBitmapFile(const std::filesystem::path& path, const DecodeOptions& options) {
  const Decoded decoded = DecodeFile(path, options);
  return decoded.ok() ? decoded.image.toBitmap() : nullptr;
}

}  // namespace vemo::imaging
