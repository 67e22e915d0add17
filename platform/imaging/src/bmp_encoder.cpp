// BMP writer: 24-bit bottom-up rows (padded to four bytes) or 32-bit top-down rows.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "decoders.h"

namespace vemo::imaging {

namespace {

// Serialises a cairo image surface as an uncompressed BMP and can store it on disk. EncodeBmp
// builds the whole file in memory with the little-endian put helpers, and an empty result means
// that the surface could not be used. WriteBmpFile relies on that and touches the disk only when
// there are bytes to write.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(cairo_surface_t* surface, BmpLayout layout) {
  std::vector<std::uint8_t> out;
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return out;
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const bool top = layout == BmpLayout::TopDown32;
  // A 13-pixel row is 39 bytes at 24 bits and is padded to 40; at 32 bits it is always a multiple
  // of four.
  const std::uint32_t stride =
      top ? static_cast<std::uint32_t>(width) * 4 : (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);
  out.reserve(54 + imageSize);
  put16(out, 0x4D42);  // "BM"
  put32(out, 54 + imageSize);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(width));
  // The negative height marks rows stored from the top down.
  put32(out, static_cast<std::uint32_t>(top ? -height : height));
  put16(out, 1);
  put16(out, top ? 32 : 24);
  put32(out, BI_RGB);
  for (int i = 0; i < 5; ++i) put32(out, 0);  // image size, resolutions and colour counts left 0
  for (int i = 0; i < height; ++i) {
    const std::uint32_t* src = detail::row(surface, top ? i : height - 1 - i);
    const std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = src[x];
      // Shifting the pixel word gives blue, green, red on any host byte order.
      out.push_back(static_cast<std::uint8_t>(p));
      out.push_back(static_cast<std::uint8_t>(p >> 8));
      out.push_back(static_cast<std::uint8_t>(p >> 16));
      if (top) out.push_back(0);
    }
    // Adds the zero padding of 24-bit rows; 32-bit rows already have their full length.
    out.resize(start + stride, 0);
  }
  return out;
}

bool WriteBmpFile(const std::filesystem::path& path, cairo_surface_t* surface, BmpLayout layout) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(surface, layout);
  if (bytes.empty()) return false;
  std::string temp = path.string() + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t written = 0;
  // write may take only part of the data, so it is repeated from where it stopped.
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // The data is flushed to disk before the rename, so that the target name is not given to a file
  // whose contents are still unwritten.
  const bool ok = written == bytes.size() && fsync(fd) == 0;
  // close comes first in the condition so that it runs whatever happened before. Any failure
  // removes the temporary file and leaves the target as it was.
  if (close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace vemo::imaging
