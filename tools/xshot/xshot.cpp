// vemo-xshot: writes what the X screen of $DISPLAY shows (the root window with every window on it) as
// a PNG file, whole or not at all.
//
//   vemo-xshot OUTPUT.png
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Shifts that bring a channel of the visual's mask down to 8 bits.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  // Counts the zero bits below the channel: 0xFF0000 gives 16 and 0xFF gives 0. The test for 0
  // keeps a visual without masks from looping forever.
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vemo-xshot OUTPUT.png\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "vemo-xshot: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    XCloseDisplay(display);
    std::fprintf(stderr, "vemo-xshot: cannot read the screen\n");
    return 1;
  }
  // From here the size comes from the picture actually fetched, so the loops stay within it.
  const int width = image->width;
  const int height = image->height;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int rs = ShiftOf(image->red_mask), gs = ShiftOf(image->green_mask), bs = ShiftOf(image->blue_mask);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // XGetPixel hides the server's byte order and bits per pixel, so the masks can be applied
      // directly.
      const unsigned long p = XGetPixel(image, x, y);
      const std::uint32_t r = (p & image->red_mask) >> rs, g = (p & image->green_mask) >> gs,
                          b = (p & image->blue_mask) >> bs;
      // Packs a native 32-bit word with red on top, the layout of cairo's RGB24.
      row[x] = (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
    }
  }
  // The pixels were written behind cairo's back, so it must be told before it uses the surface
  // again.
  cairo_surface_mark_dirty(surface);
  XDestroyImage(image);
  XCloseDisplay(display);

  const std::filesystem::path target = argv[1];
  std::error_code error;
  // A failure here is not tested on its own; writing the file then fails and is reported below.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  // The partial file sits beside the target, so the rename stays on one file system and replaces
  // an older picture in one step. The process id keeps parallel runs apart: process 1234 writes
  // "a.png.part1234".
  std::filesystem::path partial = target;
  partial += ".part" + std::to_string(::getpid());
  const bool written = cairo_surface_write_to_png(surface, partial.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (written) std::filesystem::rename(partial, target, error);
  if (!written || error) {
    std::filesystem::remove(partial, error);
    std::fprintf(stderr, "vemo-xshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
