// A drawing surface for one skin image: cairo underneath, flattened to 24-bit colour with the
// image's transparent key when it is written.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "inventory.h"

namespace vemo::skingen {

struct Rgb {
  double r = 0, g = 0, b = 0;
  static constexpr Rgb FromColorRef(std::uint32_t c) {
    return {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0};
  }
  static constexpr Rgb FromBytes(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
  Rgb Scaled(double f) const;
  Rgb Mixed(const Rgb& other, double t) const;
};

void SetSource(cairo_t* cr, const Rgb& c, double alpha = 1.0);

class Canvas {
 public:
  // Keyed images are drawn on a transparent surface and flattened later; the others draw
  // straight onto opaque colour.
  Canvas(int width, int height, ColourKey key);

  cairo_t* cr() const { return cr_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // Turns coverage into the key colour: pixels mostly uncovered become the key, the rest are
  // blended over `matte` (the colour the image will usually stand on) so no fringe of the key
  // colour survives. No drawn pixel is left equal to the key.
  void Flatten(const Rgb& matte);
  // Multiplies every pixel by `factor` (a dimmed copy of a scene).
  void Dim(double factor);
  void WritePng(const std::filesystem::path& path) const;

 private:
  struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
  };
  int width_;
  int height_;
  ColourKey key_;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
  std::unique_ptr<cairo_t, ContextDeleter> cr_;
};

// Common paths.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

}  // namespace vemo::skingen
