#include "skin_image.h"

#include <cairo.h>
#include <gdi/surface.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>

namespace vemo::skins {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Checks the signature and the declared size before any pixel memory is taken.
bool IsAcceptablePng(const std::filesystem::path& file) {
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return false;
  const std::uint32_t width = BigEndian32(&head[16]);
  const std::uint32_t height = BigEndian32(&head[20]);
  return width > 0 && height > 0 && width <= kMaxSkinImageSide && height <= kMaxSkinImageSide;
}

Surface DecodePng(const std::filesystem::path& file) {
  if (!IsAcceptablePng(file)) return nullptr;
  Surface surface(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return surface;
}

}  // namespace

HBITMAP LoadSkinBitmap(const std::filesystem::path& file) {
  Surface surface = DecodePng(file);
  if (!surface) return nullptr;
  return CreateBitmapFromSurface(surface.get());
}

}  // namespace vemo::skins
