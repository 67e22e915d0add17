// The drawing objects behind the handles, and the table that keeps handles honest.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <gdi/gdi.h>

namespace vemo::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Dc };

class Object {
 public:
  explicit Object(Kind kind) : kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Kind kind() const { return kind_; }
  std::uintptr_t handle() const { return handle_; }

 private:
  friend class HandleTable;
  Kind kind_;
  std::uintptr_t handle_ = 0;  // never reused, so a stale handle can not reach a newer object
  bool stock_ = false;
  bool deletePending_ = false;
  int selections_ = 0;  // number of DCs that hold it; guarded by the table's lock
};

struct Pen final : Object {
  Pen(int style, int width, COLORREF colour) : Object(Kind::Pen), style(style), width(width), colour(colour) {}
  int style;
  int width;  // 0 means one pixel, as 1 does
  COLORREF colour;
  bool isNull() const { return style == PS_NULL; }
  int pixelWidth() const { return width < 1 ? 1 : width; }
};

struct Brush final : Object {
  Brush(UINT style, COLORREF colour) : Object(Kind::Brush), style(style), colour(colour) {}
  UINT style;
  COLORREF colour;
  bool isNull() const { return style == BS_NULL; }
};

struct Font final : Object {
  explicit Font(const LOGFONTW& lf) : Object(Kind::Font), logFont(lf) {}
  const LOGFONTW logFont;
};

// The pixels of a bitmap live in a cairo image surface. Pixels are 0x00RRGGBB words; in an ARGB32
// surface the alpha byte is kept at 0xFF by everything drawn here.
struct Bitmap final : Object {
  explicit Bitmap(cairo_surface_t* surface) : Object(Kind::Bitmap), surface(surface) {}
  ~Bitmap() override { cairo_surface_destroy(surface); }
  cairo_surface_t* const surface;
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  bool dib = false;       // made by CreateDIBSection: its pixels are the caller's to touch
  bool bottomUp = false;  // a DIB section whose rows are stored from the bottom
};

struct Region final : Object {
  explicit Region(cairo_region_t* region) : Object(Kind::Region), region(region) {}
  ~Region() override { cairo_region_destroy(region); }
  cairo_region_t* const region;
};

// Every live handle is registered here; look-ups of stale handles fail. Selection counts make
// deleting a selected object safe: pens, brushes and fonts are freed when the last DC lets go,
// bitmaps refuse to go while selected.
class HandleTable {
 public:
  static HandleTable& instance();

  template <typename T>
  T* add(std::unique_ptr<T> object) {
    T* raw = object.get();
    std::lock_guard lock(mutex_);
    raw->handle_ = nextHandle_++;
    objects_.emplace(raw->handle_, std::move(object));
    return raw;
  }
  void markStock(Object* object);

  // The live object of that handle, NULL when it is stale or of another kind.
  Object* find(const void* handle) const;
  template <typename T>
  T* find(const void* handle, Kind kind) const {
    Object* object = find(handle);
    return object && object->kind() == kind ? static_cast<T*>(object) : nullptr;
  }

  // A bitmap can be selected into one DC at a time.
  bool select(Object* object);
  void deselect(Object* object);
  bool destroy(const void* handle);

 private:
  mutable std::mutex mutex_;
  std::uintptr_t nextHandle_ = 0x10000;
  std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> objects_;
};

template <typename H>
H handleOf(const Object* object) {
  return object ? reinterpret_cast<H>(object->handle()) : nullptr;
}

// Stock objects, made once per process.
struct StockObjects {
  static const StockObjects& get();
  Object* byIndex(int index) const;
  Pen* blackPen;
  Brush* whiteBrush;
  Font* systemFont;
  Bitmap* defaultBitmap;  // 1x1, what a fresh memory DC holds
  Object* table[DEFAULT_GUI_FONT + 1];
};

// 0x00BBGGRR to the 0x00RRGGBB pixel word of a cairo surface, and back.
constexpr std::uint32_t pixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF colourOf(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

cairo_surface_t* newImageSurface(int width, int height);

}  // namespace vemo::gdi
