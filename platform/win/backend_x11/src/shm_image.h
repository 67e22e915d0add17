// A window-sized image in memory shared with the X server (MIT-SHM): presenting copies pixels into
// it and the server reads them from there instead of through the connection.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>

#include <base/wintypes.h>

namespace vemo::win::x11 {

class ShmImage {
 public:
  // Null when the server offers no shared memory or cannot reach ours (a remote display).
  static std::unique_ptr<ShmImage> Create(Display* display, const XVisualInfo& visual, unsigned width, unsigned height);
  ~ShmImage();
  ShmImage(const ShmImage&) = delete;
  ShmImage& operator=(const ShmImage&) = delete;

  unsigned width() const { return static_cast<unsigned>(image_->width); }
  unsigned height() const { return static_cast<unsigned>(image_->height); }

  // Copies the region of a surface (32-bit pixels, stride in bytes, (0,0) at the image's corner)
  // and shows it in the drawable; returns once the server has read the memory, so the next call
  // may write it again.
  void Put(Drawable drawable, GC gc, const RECT& region, const std::uint32_t* pixels, int stride);

 private:
  explicit ShmImage(Display* display) : display_(display) {}

  Display* display_;
  XImage* image_ = nullptr;
  XShmSegmentInfo info_{0, -1, nullptr, False};
  bool attached_ = false;
};

// Called from the process's X error handler: notes a failed attach of a shared segment.
void NoteXError(const XErrorEvent& error);

}  // namespace vemo::win::x11
