// Skin images as bitmaps: decoding a skin file, and keeping what was decoded so that a screen that
// loads the same image again (six buttons on one face, a repaint) does not decode it again.
#pragma once

#include <base/wintypes.h>
#include <imaging/imaging.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

namespace vemo::skins {

// Skin images hold at most this many pixels (a square of this side); a file that claims more
// is refused before anything is allocated.
inline constexpr int kMaxSkinImageSide = 4096;

// The PNG or BMP file decoded, within the size skin images may have.
imaging::Decoded DecodeSkinFile(const std::filesystem::path& file);

// Decoded images by file, up to a budget of pixel bytes (the images used longest ago go first).
// Each load hands out a new bitmap with its own copy of the pixels, since callers own what they get
// and may draw into it. A file whose size or time changed is decoded again.
class SkinImageCache {
 public:
  using Decoder = std::function<imaging::Decoded(const std::filesystem::path&)>;
  // Five full-screen backgrounds and the small images of a few screens.
  static constexpr std::size_t kDefaultBudgetBytes = 8u << 20;

  explicit SkinImageCache(std::size_t budgetBytes = kDefaultBudgetBytes, Decoder decoder = DecodeSkinFile);

  // A new bitmap of the file's picture, or NULL when it cannot be read or decoded.
  HBITMAP Load(const std::filesystem::path& file);

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    imaging::Image image;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
  };

  void InsertLocked(const std::filesystem::path& file, Stamp stamp, imaging::Image image);

  const std::size_t budgetBytes_;
  const Decoder decoder_;
  std::mutex mutex_;
  std::map<std::filesystem::path, Entry> entries_;
  std::size_t bytes_ = 0;
  std::uint64_t uses_ = 0;
};

}  // namespace vemo::skins
