/*
 * Paints five pictures with cairo and saves each as a 24-bit BMP. WriteWallpapers walks a table
 * that pairs a file name with a drawing function, and gives each function a new surface and
 * context, so no colour or path carries over from one picture to the next. A drawing function must
 * first cover the whole surface and then lay translucent shapes over it. Colours have to stay
 * light, since dark text is shown on top.
 */
#include "wallpapers.h"

#include <cairo.h>
#include <imaging/imaging.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace vemo::telephone::assets {
namespace {

// Channels run from 0 to 1, as cairo takes them, not to 255.
struct Rgb {
  double r, g, b;
};

// Lets unique_ptr release the surface on each way out of the loop body, including the early
// return.
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

void VerticalGradient(cairo_t* cr, Rgb top, Rgb bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kWallpaperHeight);
  cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  // Gives up only this function's reference; the context holds its own for as long as the gradient
  // is its source.
  cairo_pattern_destroy(gradient);
}

// A soft cloud: overlapping white discs, barely stronger than the sky behind them.
void Cloud(cairo_t* cr, double x, double y, double size) {
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  // The four discs form one path with one fill, so where they overlap the white is laid on once.
  // Separate fills would show brighter lenses.
  cairo_new_path(cr);
  constexpr double kParts[][3] = {{0, 0, 1.0}, {0.9, 0.15, 0.8}, {-0.9, 0.2, 0.75}, {0.35, -0.45, 0.8}};
  for (const auto& part : kParts) {
    // Without a new sub-path, cairo_arc would draw a line from the end of the previous disc to the
    // start of this one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + part[0] * size, y + part[1] * size, part[2] * size, 0, 2 * std::numbers::pi);
  }
  cairo_fill(cr);
}

void Waves(cairo_t* cr, double y, double amplitude, Rgb colour, double alpha) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
  cairo_move_to(cr, 0, y);
  // The width is a multiple of 4, so the last point lands exactly on the right edge. One wave is 2
  // * pi * 40, about 251 pixels, long.
  for (int x = 0; x <= kWallpaperWidth; x += 4) {
    cairo_line_to(cr, x, y + amplitude * std::sin(x / 40.0));
  }
  // Closing along the bottom fills everything below the wave line, not just a strip.
  cairo_line_to(cr, kWallpaperWidth, kWallpaperHeight);
  cairo_line_to(cr, 0, kWallpaperHeight);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Sky(cairo_t* cr) {
  VerticalGradient(cr, {0.78, 0.88, 0.98}, {0.93, 0.96, 1.0});
  Cloud(cr, 90, 90, 30);
  Cloud(cr, 300, 150, 38);
  Cloud(cr, 170, 270, 26);
}

void Dawn(cairo_t* cr) {
  VerticalGradient(cr, {0.99, 0.90, 0.82}, {1.0, 0.97, 0.88});
  cairo_set_source_rgba(cr, 1.0, 0.95, 0.75, 0.6);
  // The disc reaches down to y = 420, past the picture's 370, so its lower part is cut off like a
  // sun on the horizon.
  cairo_arc(cr, 200, 330, 90, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

void Sea(cairo_t* cr) {
  VerticalGradient(cr, {0.88, 0.96, 0.97}, {0.80, 0.92, 0.95});
  // Each band covers the ones before it down to the bottom edge, so the colour deepens in steps.
  // Under all three the brightness is still about 200 of 255; further or darker bands use up that
  // margin.
  Waves(cr, 230, 6, {0.70, 0.88, 0.92}, 0.5);
  Waves(cr, 280, 8, {0.64, 0.84, 0.90}, 0.5);
  Waves(cr, 330, 10, {0.60, 0.80, 0.88}, 0.5);
}

void Mist(cairo_t* cr) { VerticalGradient(cr, {0.90, 0.92, 0.96}, {0.82, 0.86, 0.93}); }

void Plain(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.96, 0.96, 0.94);
  cairo_paint(cr);
}

}  // namespace

bool WriteWallpapers(const std::filesystem::path& folder) {
  struct Wallpaper {
    const char* name;
    void (*draw)(cairo_t*);
  };
  constexpr Wallpaper kWallpapers[] = {
      {"1 Sky", Sky}, {"2 Dawn", Dawn}, {"3 Sea", Sea}, {"4 Mist", Mist}, {"5 Plain", Plain},
  };
  // Makes missing parent folders too, and accepts a folder that exists. A failure here throws
  // instead of returning false.
  std::filesystem::create_directories(folder);
  for (const Wallpaper& wallpaper : kWallpapers) {
    const std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWallpaperWidth, kWallpaperHeight));
    const std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    wallpaper.draw(cr.get());
    // The leading digit fixes the sorted order, which makes Mist the fourth, so renaming or
    // inserting a picture can move the default.
    const auto path = folder / (std::string(wallpaper.name) + ".bmp");
    // Stops at the first failure; pictures already written stay in the folder.
    if (!imaging::WriteBmpFile(path, surface.get(), imaging::BmpLayout::BottomUp24)) return false;
  }
  return true;
}

}  // namespace vemo::telephone::assets
