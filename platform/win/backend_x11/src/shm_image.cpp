#include "shm_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vemo::win::x11 {
namespace {

// X reports a refused attach only as an asynchronous error, seen by the process-wide handler;
// these two let the handler tell it apart from every other error it ignores.
std::atomic<int> g_shm_opcode{0};
constexpr int kShmAttachRequest = 1;  // the extension's minor opcode of ShmAttach
std::atomic<bool> g_attach_failed{false};

}  // namespace

void NoteXError(const XErrorEvent& error) {
  const int opcode = g_shm_opcode.load();
  if (opcode != 0 && error.request_code == opcode && error.minor_code == kShmAttachRequest) g_attach_failed = true;
}

std::unique_ptr<ShmImage> ShmImage::Create(Display* display, const XVisualInfo& visual, unsigned width,
                                           unsigned height) {
  int opcode = 0, event = 0, error = 0;
  if (!XShmQueryExtension(display) || !XQueryExtension(display, "MIT-SHM", &opcode, &event, &error)) return nullptr;
  g_shm_opcode = opcode;
  // The image keeps a pointer to the segment's description: it lives in the object, not here.
  std::unique_ptr<ShmImage> self(new ShmImage(display));
  XShmSegmentInfo& info = self->info_;
  self->image_ = XShmCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth), ZPixmap, nullptr, &info,
                                 width, height);
  if (!self->image_) return nullptr;
  const auto bytes =
      static_cast<std::size_t>(self->image_->bytes_per_line) * static_cast<std::size_t>(self->image_->height);
  info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (info.shmid < 0) return nullptr;
  void* address = shmat(info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(info.shmid, IPC_RMID, nullptr);
    return nullptr;
  }
  info.shmaddr = self->image_->data = static_cast<char*>(address);
  info.readOnly = True;
  g_attach_failed = false;
  self->attached_ = XShmAttach(display, &info) && (XSync(display, False), !g_attach_failed.load());
  // Once both sides hold it, the segment goes away with the last of them, even after a crash.
  shmctl(info.shmid, IPC_RMID, nullptr);
  return self->attached_ ? std::move(self) : nullptr;
}

ShmImage::~ShmImage() {
  if (attached_) {
    XShmDetach(display_, &info_);
    XSync(display_, False);
  }
  if (info_.shmaddr) shmdt(info_.shmaddr);
  if (image_) {
    image_->data = nullptr;  // the segment, not malloc'd memory
    XDestroyImage(image_);
  }
}

void ShmImage::Put(Drawable drawable, GC gc, const RECT& region, const std::uint32_t* pixels, int stride) {
  const int right = std::min<int>(region.right, std::min(image_->width, stride / 4));
  const int bottom = std::min<int>(region.bottom, image_->height);
  const int left = std::max<int>(region.left, 0), top = std::max<int>(region.top, 0);
  if (right <= left || bottom <= top) return;
  const auto row_bytes = static_cast<std::size_t>(right - left) * 4;
  for (int y = top; y < bottom; ++y) {
    const auto* from = reinterpret_cast<const char*>(pixels) + static_cast<std::ptrdiff_t>(y) * stride + left * 4;
    char* to = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line + left * 4;
    std::memcpy(to, from, row_bytes);
  }
  XShmPutImage(display_, drawable, gc, image_, left, top, left, top, static_cast<unsigned>(right - left),
               static_cast<unsigned>(bottom - top), False);
  XSync(display_, False);
}

}  // namespace vemo::win::x11
