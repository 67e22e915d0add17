/*
 * Decodes skin files and caches the pictures by path. A load takes the file's size and time first;
 * an entry with the same stamp is copied under the lock, anything else is decoded without it,
 * copied and then stored. The cached picture itself is never handed out, so drawing into a
 * returned bitmap cannot change later loads.
 */
#include "skin_image.h"

#include <gdi/surface.h>

#include <sys/stat.h>

#include <cstring>
#include <utility>

namespace vemo::skins {

namespace {

// A new bitmap over a copy of the picture's pixels.
HBITMAP CopyToBitmap(const imaging::Image& image) {
  cairo_surface_t* source = image.surface();
  cairo_surface_flush(source);
  const int width = cairo_image_surface_get_width(source);
  const int height = cairo_image_surface_get_height(source);
  cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(source), width, height);
  // Cairo reports failure through an error surface, not null, and that surface must be released
  // too.
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return nullptr;
  }
  cairo_surface_flush(copy);
  const int stride = cairo_image_surface_get_stride(source);
  // Equal strides allow one block copy. Otherwise cairo copies row by row, with SOURCE so that
  // alpha is replaced and not blended.
  if (stride == cairo_image_surface_get_stride(copy)) {
    std::memcpy(cairo_image_surface_get_data(copy), cairo_image_surface_get_data(source),
                static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  } else {
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  // Cairo must be told that the pixels were written behind its back.
  cairo_surface_mark_dirty(copy);
  HBITMAP bitmap = CreateBitmapFromSurface(copy);
  cairo_surface_destroy(copy);  // the bitmap keeps its own reference
  return bitmap;
}

}  // namespace

imaging::Decoded DecodeSkinFile(const std::filesystem::path& file) {
  imaging::DecodeOptions options;
  options.maxPixels = static_cast<std::uint64_t>(kMaxSkinImageSide) * kMaxSkinImageSide;
  return imaging::DecodeFile(file, options);
}

SkinImageCache::SkinImageCache(std::size_t budgetBytes, Decoder decoder)
    : budgetBytes_(budgetBytes), decoder_(std::move(decoder)) {}

HBITMAP SkinImageCache::Load(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return nullptr;
  // Taken before decoding: if the file is replaced meanwhile, the entry carries the old stamp and
  // the next load decodes again.
  const Stamp stamp{static_cast<std::uintmax_t>(info.st_size),
                    static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
  {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(file);
    if (found != entries_.end() && found->second.stamp == stamp) {
      found->second.lastUse = ++uses_;
      return CopyToBitmap(found->second.image);
    }
  }
  // Decoded outside the lock: another thread's images are not held up behind this one.
  imaging::Decoded decoded = decoder_(file);
  if (!decoded.ok()) return nullptr;
  HBITMAP bitmap = CopyToBitmap(decoded.image);
  std::lock_guard lock(mutex_);
  // Two threads may have decoded the same file; the later one replaces the entry. The image is
  // moved only after the bitmap was copied from it.
  InsertLocked(file, stamp, std::move(decoded.image));
  return bitmap;
}

void SkinImageCache::InsertLocked(const std::filesystem::path& file, Stamp stamp, imaging::Image image) {
  const std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(image.surface())) *
                            static_cast<std::size_t>(image.height());
  // The old entry's bytes come off first, or bytes_ would count the file twice.
  if (const auto old = entries_.find(file); old != entries_.end()) {
    bytes_ -= old->second.bytes;
    entries_.erase(old);
  }
  // An image larger than the whole budget is not kept, since making room would empty the cache for
  // nothing.
  if (bytes > budgetBytes_) return;
  // At four bytes a pixel an 800x480 image takes 1,536,000 bytes: five fit in the default 8 MiB,
  // and a sixth pushes out the one used longest ago.
  while (bytes_ + bytes > budgetBytes_ && !entries_.empty()) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    bytes_ -= oldest->second.bytes;
    entries_.erase(oldest);
  }
  entries_[file] = Entry{stamp, std::move(image), bytes, ++uses_};
  bytes_ += bytes;
}

}  // namespace vemo::skins
