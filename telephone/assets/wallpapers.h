// The phone view's wallpapers: light, low-contrast pictures of the view's size, so that the
// schemes' dark text stays legible over them.
#pragma once

#include <filesystem>

namespace vemo::telephone::assets {

inline constexpr int kWallpaperWidth = 400;
inline constexpr int kWallpaperHeight = 370;

// Writes "1 Sky.bmp" .. "5 Plain.bmp" (24-bit) into the folder; the fourth, the default, is a
// plain mist. False when one could not be written.
bool WriteWallpapers(const std::filesystem::path& folder);

}  // namespace vemo::telephone::assets
