/*
 * Keeps one X connection for the object's life and reads single pixels from the root window
 * through it; if the connection failed to open, every read returns nothing.
 */
#include "pixel_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

PixelProbe::PixelProbe(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

PixelProbe::~PixelProbe() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

std::optional<std::uint32_t> PixelProbe::At(int x, int y) {
  auto* display = static_cast<Display*>(display_);
  if (!display) return std::nullopt;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  // Keeps the low 24 bits, dropping anything above the colour.
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}
