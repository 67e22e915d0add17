// Skin images as bitmaps: decoding a skin file into a new HBITMAP.
#pragma once

#include <base/wintypes.h>

#include <filesystem>

namespace vemo::skins {

// Skin images hold at most this many pixels (a square of this side); a file that claims more
// is refused before anything is allocated.
inline constexpr int kMaxSkinImageSide = 4096;

// A new bitmap of the PNG or BMP file, or NULL when it cannot be read or decoded.
HBITMAP LoadSkinBitmap(const std::filesystem::path& file);

}  // namespace vemo::skins
