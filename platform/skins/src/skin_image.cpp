#include "skin_image.h"

#include <imaging/imaging.h>

namespace vemo::skins {

HBITMAP LoadSkinBitmap(const std::filesystem::path& file) {
  imaging::DecodeOptions options;
  options.maxPixels = static_cast<std::uint64_t>(kMaxSkinImageSide) * kMaxSkinImageSide;
  return imaging::LoadBitmapFile(file, options);
}

}  // namespace vemo::skins
