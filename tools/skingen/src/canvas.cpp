/*
 * Draws with cairo into an image surface and turns the result into an opaque 24-bit PNG. A keyed
 * canvas starts transparent and gathers coverage in its alpha channel; Flatten later trades that
 * coverage for solid colour or the key, so it belongs after the last drawing call and before
 * WritePng. Dim rewrites the same pixels in place, and both passes flush cairo before touching the
 * bytes and mark the surface dirty afterwards. The free helpers work on a bare cairo context.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vemo::skingen {

Rgb Rgb::Scaled(double f) const {
  return {std::clamp(r * f, 0.0, 1.0), std::clamp(g * f, 0.0, 1.0), std::clamp(b * f, 0.0, 1.0)};
}

Rgb Rgb::Mixed(const Rgb& other, double t) const {
  return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
}

void SetSource(cairo_t* cr, const Rgb& c, double alpha) {
  if (alpha >= 1.0)
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
  else
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Cairo joins each arc to the one before with a straight line, so four corner arcs, clockwise from
// the top right, give the whole outline. The path is left for the caller to fill or stroke.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A larger radius would make the corner arcs overlap: a 10 by 4 box asked for radius 5 gets 2.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

Canvas::Canvas(int width, int height, ColourKey key)
    : width_(width),
      height_(height),
      key_(key),
      surface_(cairo_image_surface_create(key == ColourKey::None ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width,
                                          height)) {
  if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a drawing surface");
  cr_.reset(cairo_create(surface_.get()));
}

// Run it once per drawing: a second pass would find the key pixels opaque and nudge them off the
// key.
void Canvas::Flatten(const Rgb& matte) {
  if (key_ == ColourKey::None) return;
  cairo_surface_flush(surface_.get());
  const std::uint32_t key = key_ == ColourKey::Magenta ? 0x00FF00FFu : 0x00FFFFFFu;
  const std::uint32_t nudged = key_ == ColourKey::Magenta ? 0x00FE00FEu : 0x00FEFEFEu;
  const int mr = static_cast<int>(std::lround(matte.r * 255));
  const int mg = static_cast<int>(std::lround(matte.g * 255));
  const int mb = static_cast<int>(std::lround(matte.b * 255));
  unsigned char* data = cairo_image_surface_get_data(surface_.get());
  const int stride = cairo_image_surface_get_stride(surface_.get());
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];  // premultiplied ARGB
      const int a = static_cast<int>(p >> 24);
      if (a < 128) {
        row[x] = 0xFF000000u | key;
        continue;
      }
      // The channels are already multiplied by alpha, so only the matte needs weighting: full red
      // at alpha 128 is stored as 128, and a white matte adds 127 to give 255.
      const int r = static_cast<int>((p >> 16) & 0xFF) + (255 - a) * mr / 255;
      const int g = static_cast<int>((p >> 8) & 0xFF) + (255 - a) * mg / 255;
      const int b = static_cast<int>(p & 0xFF) + (255 - a) * mb / 255;
      std::uint32_t rgb = (static_cast<std::uint32_t>(std::min(r, 255)) << 16) |
                          (static_cast<std::uint32_t>(std::min(g, 255)) << 8) |
                          static_cast<std::uint32_t>(std::min(b, 255));
      if (rgb == key) rgb = nudged;
      row[x] = 0xFF000000u | rgb;
    }
  }
  cairo_surface_mark_dirty(surface_.get());
}

// Alpha stays as it is. The factor must lie in 0..1, since a channel above 255 would spill into
// the next byte.
void Canvas::Dim(double factor) {
  cairo_surface_flush(surface_.get());
  unsigned char* data = cairo_image_surface_get_data(surface_.get());
  const int stride = cairo_image_surface_get_stride(surface_.get());
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];
      auto channel = [&](int shift) {
        return static_cast<std::uint32_t>(std::lround(((p >> shift) & 0xFF) * factor)) << shift;
      };
      row[x] = (p & 0xFF000000u) | channel(16) | channel(8) | channel(0);
    }
  }
  cairo_surface_mark_dirty(surface_.get());
}

void Canvas::WritePng(const std::filesystem::path& path) const {
  // Keyed images have been flattened to opaque pixels; write them as 24-bit colour like the
  // others, so no reader ever sees an alpha channel.
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> opaque(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
  {
    std::unique_ptr<cairo_t, ContextDeleter> copy(cairo_create(opaque.get()));
    cairo_set_operator(copy.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy.get(), surface_.get(), 0, 0);
    cairo_paint(copy.get());
  }
  cairo_surface_flush(opaque.get());
  if (cairo_surface_write_to_png(opaque.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vemo::skingen
