/*
 * Implements device contexts on cairo, plus the handle-based calls that select objects into them
 * and read or change their drawing state. Those calls resolve the handle through findDc and then
 * work on the DC's state, which SaveDC and RestoreDC push and pop as a whole. Drawing goes through
 * CairoScope, which combines the kept cairo context, the effective clip and the origin. The
 * context and the clip are caches that depend on the surface, so a new bitmap drops both, while a
 * restored state or new system clip drops only the clip.
 */
#include "dc.h"

namespace vemo::gdi {

// Takes over the caller's reference, so the caller must not destroy the region. Copied states
// share one region, so a clip change has to install a new region rather than edit the old one, or
// saved states would change too.
std::shared_ptr<cairo_region_t> shareRegion(cairo_region_t* region) {
  return std::shared_ptr<cairo_region_t>(region, cairo_region_destroy);
}

DeviceContext::DeviceContext() : Object(Kind::Dc) {
  const auto& stock = StockObjects::get();
  bitmap_ = Held<Bitmap>(stock.defaultBitmap);
  state.pen = Held<Pen>(stock.blackPen);
  state.brush = Held<Brush>(stock.whiteBrush);
  state.font = Held<Font>(stock.systemFont);
}

// Delegating first leaves the stock bitmap held here too, but surface() prefers the fixed surface.
DeviceContext::DeviceContext(cairo_surface_t* surface) : DeviceContext() {
  fixedSurface_ = cairo_surface_reference(surface);
}

DeviceContext::~DeviceContext() {
  // The body runs before the members are destroyed, so the context goes before bitmap_ lets go of
  // its bitmap.
  if (cairo_) cairo_destroy(cairo_);
  if (fixedSurface_) cairo_surface_destroy(fixedSurface_);
}

bool DeviceContext::selectBitmap(Bitmap* bitmap) {
  if (!isMemoryDc()) return false;
  if (bitmap == bitmap_.get()) return true;
  if (!HandleTable::instance().select(bitmap)) return false;
  // The selection was counted by select() above, so adopt avoids counting it twice. The old
  // bitmap's selection ends with the temporary.
  bitmap_ = Held<Bitmap>::adopt(bitmap);
  // A cairo context is bound to the surface it was created on; cairo() makes one for the new
  // bitmap when next asked.
  if (cairo_) {
    cairo_destroy(cairo_);
    cairo_ = nullptr;
  }
  // The clip includes the surface bounds, which may differ for the new bitmap.
  clipChanged();
  return true;
}

cairo_surface_t* DeviceContext::surface() const { return fixedSurface_ ? fixedSurface_ : bitmap_->surface; }

bool DeviceContext::drawable() const { return fixedSurface_ || bitmap_.get() != StockObjects::get().defaultBitmap; }

int DeviceContext::saveState() {
  // The copy selects the pen, brush and font again, so they stay held while saved. The bitmap is
  // not part of the state and is unaffected by save and restore.
  saved_.push_back(state);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::restoreState(int level) {
  const int depth = static_cast<int>(saved_.size());
  // Negative levels count back from the newest: with three saved, -1 becomes 3 and -3 becomes 1.
  // Zero is refused below.
  if (level < 0) level = depth + 1 + level;
  if (level < 1 || level > depth) return false;
  // Moving a Held swaps, so the abandoned selections land in the saved slot and are released by
  // the resize, which also drops any newer levels.
  state = std::move(saved_[level - 1]);
  saved_.resize(level - 1);
  clipChanged();
  return true;
}

void DeviceContext::setSystemClip(const cairo_region_t* region) {
  systemClip_ = region ? shareRegion(cairo_region_copy(region)) : nullptr;
  clipChanged();
}

const cairo_region_t* DeviceContext::effectiveClip() {
  // Built on demand and kept until clipChanged; the returned pointer belongs to this cache. A
  // 100x50 surface with a system clip of 200x20 at (10,10) gives 90x20 at (10,10).
  if (!effectiveClip_) {
    cairo_surface_t* s = surface();
    const cairo_rectangle_int_t bounds{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_region_t* clip = cairo_region_create_rectangle(&bounds);
    if (systemClip_) cairo_region_intersect(clip, systemClip_.get());
    if (state.clip) cairo_region_intersect(clip, state.clip.get());
    effectiveClip_ = shareRegion(clip);
  }
  return effectiveClip_.get();
}

PixelView DeviceContext::pixels() {
  cairo_surface_t* s = surface();
  // Cairo may still have pending drawing, which must reach memory before the pixels are touched
  // directly.
  cairo_surface_flush(s);
  PixelView view;
  view.data = cairo_image_surface_get_data(s);
  view.stride = cairo_image_surface_get_stride(s);
  view.width = cairo_image_surface_get_width(s);
  view.height = cairo_image_surface_get_height(s);
  view.hasAlpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  return view;
}

void DeviceContext::markDirty(int x, int y, int width, int height) {
  cairo_surface_mark_dirty_rectangle(surface(), x, y, width, height);
}

cairo_t* DeviceContext::cairo() {
  if (!cairo_) cairo_ = cairo_create(surface());
  return cairo_;
}

DeviceContext* findDc(HDC hdc) { return HandleTable::instance().find<DeviceContext>(hdc, Kind::Dc); }

CairoScope::CairoScope(DeviceContext& dc) : cr_(dc.cairo()) {
  cairo_save(cr_);
  const cairo_region_t* clip = dc.effectiveClip();
  const int n = cairo_region_num_rectangles(clip);
  empty_ = n == 0;
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(clip, &extents);
  cairo_surface_t* s = dc.surface();
  // A clip covering the whole surface needs no cairo clip, since cairo stops at the surface edges
  // anyway.
  const bool whole = n == 1 && extents.x == 0 && extents.y == 0 && extents.width == cairo_image_surface_get_width(s) &&
                     extents.height == cairo_image_surface_get_height(s);
  if (!whole) {
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(clip, i, &r);
      cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    }
    // With no rectangles the path is empty, and clipping to it shuts out all drawing.
    cairo_clip(cr_);
  }
  // The translation must follow the clip, because the region is in device coordinates and would
  // otherwise shift by the origin.
  cairo_translate(cr_, dc.state.origin.x, dc.state.origin.y);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  // SOURCE replaces pixels instead of blending; callers that need blending set another operator
  // within the scope.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
}

CairoScope::~CairoScope() { cairo_restore(cr_); }

void setSourceColour(cairo_t* cr, COLORREF colour) {
  // Scales each 0-255 channel to cairo's 0-1 range: 255 gives 1.0 and 51 gives 0.2.
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

}  // namespace vemo::gdi

using namespace vemo::gdi;

HDC CreateCompatibleDC(HDC) { return handleOf<HDC>(HandleTable::instance().add(std::make_unique<DeviceContext>())); }

BOOL DeleteDC(HDC hdc) {
  // Keeps a handle to another kind of object from being destroyed through this call.
  if (!findDc(hdc)) return FALSE;
  return HandleTable::instance().destroy(hdc) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index) {
  (void)hdc;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return 800;
    case VERTRES: return 480;
    // Multiplying before dividing keeps precision: 203200 / 960 truncates to 211, and the height
    // gives exactly 127.
    case HORZSIZE: return 800 * 254 / 960;  // millimetres at 96 dpi
    case VERTSIZE: return 480 * 254 / 960;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    default: return 0;
  }
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->saveState() : 0;
}

BOOL RestoreDC(HDC hdc, int savedDc) {
  DeviceContext* dc = findDc(hdc);
  return dc && dc->restoreState(savedDc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, AnyGdiObject any) {
  const HGDIOBJ object = any.handle;
  DeviceContext* dc = findDc(hdc);
  Object* found = HandleTable::instance().find(object);
  if (!dc || !found) return nullptr;
  switch (found->kind()) {
    case Kind::Pen: {
      // Read before the assignment, which ends the DC's hold on the old pen.
      HGDIOBJ previous = handleOf<HGDIOBJ>(dc->state.pen.get());
      dc->state.pen = Held<Pen>(static_cast<Pen*>(found));
      return previous;
    }
    case Kind::Brush: {
      HGDIOBJ previous = handleOf<HGDIOBJ>(dc->state.brush.get());
      dc->state.brush = Held<Brush>(static_cast<Brush*>(found));
      return previous;
    }
    case Kind::Font: {
      HGDIOBJ previous = handleOf<HGDIOBJ>(dc->state.font.get());
      dc->state.font = Held<Font>(static_cast<Font*>(found));
      return previous;
    }
    case Kind::Bitmap: {
      Bitmap* previous = dc->bitmap();
      // A refused bitmap leaves the current one selected.
      if (!dc->selectBitmap(static_cast<Bitmap*>(found))) return nullptr;
      return handleOf<HGDIOBJ>(previous);
    }
    case Kind::Region: {
      // For a region the result is the number SelectClipRgn returns, cast to a handle, not a
      // previous object.
      const int kind = SelectClipRgn(hdc, reinterpret_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    case Kind::Dc: return nullptr;
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return handleOf<HGDIOBJ>(dc->state.pen.get());
    case OBJ_BRUSH: return handleOf<HGDIOBJ>(dc->state.brush.get());
    case OBJ_FONT: return handleOf<HGDIOBJ>(dc->state.font.get());
    // A fixed DC also holds the stock bitmap but does not report it, as it draws elsewhere.
    case OBJ_BITMAP: return dc->isMemoryDc() ? handleOf<HGDIOBJ>(dc->bitmap()) : nullptr;
    default: return nullptr;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  // Dropping the top byte means CLR_INVALID can never be stored, so that return value always
  // signals failure.
  return std::exchange(dc->state.textColour, colour & 0xFFFFFF);
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->state.textColour : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  return std::exchange(dc->state.bkColour, colour & 0xFFFFFF);
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->state.bkColour : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->state.bkMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  DeviceContext* dc = findDc(hdc);
  // Zero is a valid alignment (TA_LEFT | TA_TOP), so failure is reported as all ones.
  if (!dc) return 0xFFFFFFFF;
  return std::exchange(dc->state.textAlign, align);
}

UINT GetTextAlign(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->state.textAlign : 0xFFFFFFFF;
}

int SetStretchBltMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(dc->state.stretchMode, mode);
}

int GetStretchBltMode(HDC hdc) {
  DeviceContext* dc = findDc(hdc);
  return dc ? dc->state.stretchMode : 0;
}

int SetPolyFillMode(HDC hdc, int mode) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  return std::exchange(dc->state.polyFillMode, mode);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.origin;
  // The cached clip stays valid because it is in device coordinates; CairoScope and toDevice read
  // the origin afresh.
  dc->state.origin = {x, y};
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  // Copied before the offset is added: from (10,20), an offset of (5,-5) reports (10,20) and
  // leaves (15,15).
  if (previous) *previous = dc->state.origin;
  dc->state.origin.x += dx;
  dc->state.origin.y += dy;
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = dc->state.origin;
  return TRUE;
}
