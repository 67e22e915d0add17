// Image lists keep plain pixel rows rather than bitmaps, so that adding, removing and drawing
// never juggle handles; drawing composes the image in a section and blits it with the mask.
// A list may be filled on a worker thread while its window draws from it, so every call takes the
// list's lock for as long as it touches the images (never while it blits).
#include <controls/imagelist.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "dib.h"

struct _IMAGELIST {
  struct Image {
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
    std::vector<std::uint8_t> clear;    // 1 where the image is transparent (masked lists only)
  };
  int cx = 0;
  int cy = 0;
  bool masked = false;
  COLORREF background = CLR_NONE;
  std::vector<Image> images;
  mutable std::mutex lock;
};

namespace vemo::controls {
namespace {

// The pixels of a bitmap, black outside it.
std::vector<std::uint32_t> ReadPixels(HBITMAP bitmap, int x, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  Dib dib(width, height);
  if (!dib.ok() || !bitmap) return out;
  std::fill(dib.bits(), dib.bits() + out.size(), 0u);
  {
    MemoryDc src(bitmap);
    MemoryDc dst(dib.bitmap());
    BitBlt(dst.get(), 0, 0, width, height, src.get(), x, 0, SRCCOPY);
  }
  std::copy(dib.bits(), dib.bits() + out.size(), out.begin());
  return out;
}

SIZE SizeOf(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof(info), &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

// How a mask is told: by a mask bitmap, by a colour, or not at all.
struct MaskSource {
  HBITMAP bitmap = nullptr;
  bool by_colour = false;
  std::uint32_t colour = 0;
};

// The images of a bitmap cut to the list's size, with their masks.
std::vector<_IMAGELIST::Image> CutImages(const _IMAGELIST* list, HBITMAP image, const MaskSource& mask) {
  std::vector<_IMAGELIST::Image> out;
  const SIZE size = SizeOf(image);
  if (size.cx <= 0 || size.cy <= 0) return out;
  const int count = std::max(1, static_cast<int>(size.cx / list->cx));
  for (int n = 0; n < count; ++n) {
    _IMAGELIST::Image added;
    added.pixels = ReadPixels(image, n * list->cx, list->cx, list->cy);
    if (list->masked) {
      added.clear.assign(added.pixels.size(), 0);
      if (mask.bitmap) {
        const auto bits = ReadPixels(mask.bitmap, n * list->cx, list->cx, list->cy);
        for (std::size_t i = 0; i < bits.size(); ++i) added.clear[i] = bits[i] != 0;
      } else if (mask.by_colour) {
        for (std::size_t i = 0; i < added.pixels.size(); ++i) added.clear[i] = added.pixels[i] == mask.colour;
      }
    }
    out.push_back(std::move(added));
  }
  return out;
}

int AddImages(HIMAGELIST list, HBITMAP image, const MaskSource& mask) {
  if (!list || !image) return -1;
  auto cut = CutImages(list, image, mask);
  if (cut.empty()) return -1;
  std::lock_guard hold(list->lock);
  const int first = static_cast<int>(list->images.size());
  for (auto& one : cut) list->images.push_back(std::move(one));
  return first;
}

// Call with the list's lock held.
bool Valid(HIMAGELIST list, int i) { return list && i >= 0 && i < static_cast<int>(list->images.size()); }

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight_b_percent) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((ca * (100 - weight_b_percent) + cb * weight_b_percent) / 100) << shift;
  }
  return out;
}

}  // namespace
}  // namespace vemo::controls

using namespace vemo::controls;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int /*grow*/) {
  if (cx < 1 || cy < 1) return nullptr;
  auto* list = new _IMAGELIST;
  list->cx = cx;
  list->cy = cy;
  list->masked = (flags & ILC_MASK) != 0;
  list->images.reserve(static_cast<std::size_t>(std::max(initial, 0)));
  return list;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  if (!list) return FALSE;
  delete list;
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  if (!list) return 0;
  std::lock_guard hold(list->lock);
  return static_cast<int>(list->images.size());
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  return AddImages(list, image, MaskSource{mask, false, 0});
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask_colour) {
  return AddImages(list, image, MaskSource{nullptr, true, PixelOf(mask_colour)});
}

BOOL ImageList_Replace(HIMAGELIST list, int i, HBITMAP image, HBITMAP mask) {
  if (!list || !image) return FALSE;
  auto cut = CutImages(list, image, MaskSource{mask, false, 0});
  std::lock_guard hold(list->lock);
  if (cut.empty() || !Valid(list, i)) return FALSE;
  list->images[static_cast<std::size_t>(i)] = std::move(cut.front());
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int i) {
  if (!list) return FALSE;
  std::lock_guard hold(list->lock);
  if (i == -1) {
    list->images.clear();
    return TRUE;
  }
  if (!Valid(list, i)) return FALSE;
  list->images.erase(list->images.begin() + i);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
  if (!list) return CLR_NONE;
  std::lock_guard hold(list->lock);
  const COLORREF old = list->background;
  list->background = colour;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  if (!list) return CLR_NONE;
  std::lock_guard hold(list->lock);
  return list->background;
}

BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dst, int x, int y, UINT style) {
  if (!list || !dst) return FALSE;
  Dib colour(list->cx, list->cy);
  Dib mask(list->cx, list->cy);
  if (!colour.ok() || !mask.ok()) return FALSE;
  bool transparent = false;
  {
    std::lock_guard hold(list->lock);
    if (!Valid(list, i)) return FALSE;
    const auto& image = list->images[static_cast<std::size_t>(i)];
    transparent =
        list->masked && ((style & ILD_TRANSPARENT) != 0 || list->background == CLR_NONE) && (style & ILD_MASK) == 0;
    const int blend = (style & ILD_BLEND50) ? 50 : (style & ILD_BLEND25) ? 25 : 0;
    const std::uint32_t highlight = PixelOf(kHighlightColour);
    const std::uint32_t under = list->background == CLR_NONE ? 0 : PixelOf(list->background);
    for (std::size_t p = 0; p < image.pixels.size(); ++p) {
      const bool clear = !image.clear.empty() && image.clear[p];
      std::uint32_t pixel = image.pixels[p];
      if (style & ILD_MASK) {
        pixel = clear ? 0xFFFFFF : 0;
      } else if (clear) {
        pixel = transparent ? 0 : under;
      } else if (blend) {
        pixel = Blend(pixel, highlight, blend);
      }
      colour.bits()[p] = pixel;
      mask.bits()[p] = clear ? 0xFFFFFF : 0;
    }
  }
  MemoryDc src(colour.bitmap());
  if (!transparent) return BitBlt(dst, x, y, list->cx, list->cy, src.get(), 0, 0, SRCCOPY);
  // The classic two-pass masked blit: the mask clears what the image covers, then the image
  // (black where it is clear) is laid in.
  MemoryDc mask_dc(mask.bitmap());
  BitBlt(dst, x, y, list->cx, list->cy, mask_dc.get(), 0, 0, SRCAND);
  return BitBlt(dst, x, y, list->cx, list->cy, src.get(), 0, 0, SRCPAINT);
}
