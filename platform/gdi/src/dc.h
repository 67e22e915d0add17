// The device context: where drawing goes (a surface), the selected objects and the drawing state.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "objects.h"

namespace vemo::gdi {

// A counted selection of an object into a DC; copying selects again, destruction lets go.
template <typename T>
class Held {
 public:
  Held() = default;
  explicit Held(T* object) : object_(object) {
    if (object_) HandleTable::instance().select(object_);
  }
  // Takes over a selection already counted by HandleTable::select.
  static Held adopt(T* object) {
    Held held;
    held.object_ = object;
    return held;
  }
  Held(const Held& other) : Held(other.object_) {}
  Held(Held&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Held& operator=(Held&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  Held& operator=(const Held& other) {
    Held copy(other);
    std::swap(object_, copy.object_);
    return *this;
  }
  ~Held() {
    if (object_) HandleTable::instance().deselect(object_);
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }

 private:
  T* object_ = nullptr;
};

struct DcState {
  Held<Pen> pen;
  Held<Brush> brush;
  Held<Font> font;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF bkColour = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  POINT position{};
  POINT origin{};
  std::shared_ptr<cairo_region_t> clip;  // the DC's own clip in device coordinates, none when null
};

// Direct access to 32-bit pixels; rows may run bottom-up (negative stride).
struct PixelView {
  unsigned char* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // ARGB32: written pixels get alpha 0xFF
  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(stride) * y);
  }
  std::uint32_t opaque() const { return hasAlpha ? 0xFF000000u : 0u; }
};

class DeviceContext final : public Object {
 public:
  // A memory DC holding the stock 1x1 bitmap.
  DeviceContext();
  // A DC fixed on a surface (referenced).
  explicit DeviceContext(cairo_surface_t* surface);
  ~DeviceContext() override;

  bool isMemoryDc() const { return fixedSurface_ == nullptr; }
  Bitmap* bitmap() const { return bitmap_.get(); }
  // Selects a bitmap into a memory DC; false when it is selected elsewhere or this DC is fixed.
  bool selectBitmap(Bitmap* bitmap);
  cairo_surface_t* surface() const;
  // False while a memory DC still holds the stock bitmap: drawing there is dropped.
  bool drawable() const;

  DcState state;
  int saveState();
  bool restoreState(int level);

  void setSystemClip(const cairo_region_t* region);
  void clipChanged() { effectiveClip_.reset(); }
  // Surface bounds, system clip and the DC's own clip, intersected; device coordinates.
  const cairo_region_t* effectiveClip();

  // The pixels for direct work (flushed); mark what was written with markDirty.
  PixelView pixels();
  void markDirty(int x, int y, int width, int height);

  // A cairo context on the surface, kept across calls.
  cairo_t* cairo();

  POINT toDevice(int x, int y) const { return {x + state.origin.x, y + state.origin.y}; }

 private:
  cairo_surface_t* fixedSurface_ = nullptr;
  Held<Bitmap> bitmap_;
  std::vector<DcState> saved_;
  std::shared_ptr<cairo_region_t> systemClip_;
  std::shared_ptr<cairo_region_t> effectiveClip_;
  cairo_t* cairo_ = nullptr;
};

// The DC behind a handle, NULL when the handle is stale.
DeviceContext* findDc(HDC hdc);

std::shared_ptr<cairo_region_t> shareRegion(cairo_region_t* region);

// Sets up the DC's cairo context for one drawing call: clip, origin, crisp edges. Restored on exit.
class CairoScope {
 public:
  explicit CairoScope(DeviceContext& dc);
  ~CairoScope();
  CairoScope(const CairoScope&) = delete;
  CairoScope& operator=(const CairoScope&) = delete;
  cairo_t* get() const { return cr_; }
  bool empty() const { return empty_; }

 private:
  cairo_t* cr_;
  bool empty_ = false;
};

void setSourceColour(cairo_t* cr, COLORREF colour);

// Calls fn(x, y, width, height) for each part of the device rectangle inside the DC's clip.
template <typename Fn>
void forEachClipRect(DeviceContext& dc, const RECT& device, Fn&& fn) {
  if (device.right <= device.left || device.bottom <= device.top) return;
  const cairo_rectangle_int_t wanted{device.left, device.top, device.right - device.left, device.bottom - device.top};
  cairo_region_t* part = cairo_region_create_rectangle(&wanted);
  cairo_region_intersect(part, const_cast<cairo_region_t*>(dc.effectiveClip()));
  const int n = cairo_region_num_rectangles(part);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(part, i, &r);
    fn(r.x, r.y, r.width, r.height);
  }
  cairo_region_destroy(part);
}

}  // namespace vemo::gdi
