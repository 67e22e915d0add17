#include "x_region.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

XRegionReader::XRegionReader(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XRegionReader::~XRegionReader() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

std::vector<unsigned long> XRegionReader::Read(std::uint64_t window, int x, int y, int width, int height) {
  std::vector<unsigned long> out;
  if (!display_ || width <= 0 || height <= 0) return out;
  XImage* image = XGetImage(static_cast<Display*>(display_), static_cast<Window>(window), x, y,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!image) return out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) out.push_back(XGetPixel(image, column, row));
  }
  XDestroyImage(image);
  return out;
}
