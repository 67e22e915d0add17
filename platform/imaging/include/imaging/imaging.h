// Pictures: JPEG, PNG, GIF (first frame) and BMP decoded into 32-bit images and drawing bitmaps,
// thumbnails, scaled drawing into a rectangle, and a BMP writer.
//
// Formats are told apart by their content, never by the file name. Every decoder checks the size
// a file declares against a cap before it allocates, and refuses truncated or malformed files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include <gdi/gdi.h>

namespace vemo::imaging {

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Gif };

ImageFormat DetectFormat(std::span<const std::uint8_t> bytes);

constexpr std::uint64_t kDefaultMaxPixels = 64ull * 1024 * 1024;

struct DecodeOptions {
  // Images declaring more pixels than this are refused before anything is allocated.
  std::uint64_t maxPixels = kDefaultMaxPixels;
  // When set, the decoder may deliver a smaller image, but never smaller than needed to cover a
  // box of this size (JPEG decodes at 1/2, 1/4 or 1/8 scale).
  int fitWidth = 0;
  int fitHeight = 0;
  // Transparent pixels (GIF transparency, PNG alpha below one half) get this colour, the key
  // that the system's transparent copies leave out.
  COLORREF transparentColour = RGB(255, 0, 255);
};

enum class DecodeStatus { Ok, UnknownFormat, Corrupt, Truncated, TooLarge, Unsupported, NoMemory, Unreadable };

const char* ToString(DecodeStatus status);

// An opaque 32-bit picture (a cairo RGB24 image surface). Move-only.
class Image {
 public:
  Image() = default;
  explicit Image(cairo_surface_t* adopted) : surface_(adopted) {}
  ~Image();
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool empty() const { return surface_ == nullptr; }
  int width() const;
  int height() const;
  cairo_surface_t* surface() const { return surface_; }
  COLORREF pixel(int x, int y) const;

  // A new bitmap over these pixels (shared, not copied); the caller deletes it.
  HBITMAP toBitmap() const;

 private:
  cairo_surface_t* surface_ = nullptr;
};

struct Decoded {
  Image image;
  DecodeStatus status = DecodeStatus::UnknownFormat;
  ImageFormat format = ImageFormat::Unknown;
  bool ok() const { return status == DecodeStatus::Ok; }
};

Decoded Decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});
Decoded DecodeFile(const std::filesystem::path& path, const DecodeOptions& options = {});

// How a picture goes into a rectangle.
enum class Fit {
  Stretch,  // fills the rectangle, aspect not kept
  Contain,  // the whole picture, aspect kept, centred; the rest of the rectangle untouched
  Cover,    // fills the rectangle, aspect kept, centred, the overflow cut off
};

// The picture's part (source) and the rectangle's part (destination) a fit uses.
struct Placement {
  RECT source;
  RECT destination;
};
Placement PlaceImage(int width, int height, const RECT& box, Fit fit);

// A smoothly scaled copy that fits in width x height with its aspect kept (at least 1x1);
// pictures already small enough are copied unchanged.
Image ScaleToFit(const Image& image, int width, int height);

// Decodes straight to a thumbnail fitting in width x height, using reduced-scale decoding.
Decoded DecodeThumbnail(std::span<const std::uint8_t> bytes, int width, int height, DecodeOptions options = {});

// A new bitmap of the picture in a file, NULL when it cannot be decoded. The caller deletes it.
HBITMAP LoadBitmapFile(const std::filesystem::path& path, const DecodeOptions& options = {});

// Draws a bitmap, or a picture file, scaled smoothly into the rectangle. FALSE on failure.
BOOL DrawBitmapScaled(HDC hdc, const RECT& box, HBITMAP bitmap, Fit fit);
BOOL DrawImageFile(HDC hdc, const RECT& box, const std::filesystem::path& path, Fit fit);

// BMP files as written: 24-bit rows from the bottom up (the common form) or 32-bit rows from the
// top down (negative height; blue, green, red, 0 per pixel).
enum class BmpLayout { BottomUp24, TopDown32 };
std::vector<std::uint8_t> EncodeBmp(cairo_surface_t* surface, BmpLayout layout);
// Written to a temporary file in the same folder, then renamed over the target.
bool WriteBmpFile(const std::filesystem::path& path, cairo_surface_t* surface, BmpLayout layout);

}  // namespace vemo::imaging
