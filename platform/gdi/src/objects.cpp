/*
 * Keeps drawing objects alive behind numeric handles and builds the calls that create, query and
 * delete them. A create call wraps its arguments in an object and hands it to the one table, which
 * owns it; later calls turn the handle back into a pointer through find. Deletion depends on the
 * count kept by select and deselect: an object in use is either refused or marked, then freed by
 * the last deselect. The mutex guards the table and these counts, not the objects' drawing fields.
 */
#include "objects.h"

#include <algorithm>
#include <cstring>

#include "dc.h"

namespace vemo::gdi {

HandleTable& HandleTable::instance() {
  // Never destroyed: objects may be released from other static destructors at exit.
  static auto* table = new HandleTable;
  return *table;
}

// From here on destroy reports success without freeing the object, and a bitmap may be held by
// several DCs at once.
void HandleTable::markStock(Object* object) {
  std::lock_guard lock(mutex_);
  object->stock_ = true;
}

Object* HandleTable::find(const void* handle) const {
  if (!handle) return nullptr;
  std::lock_guard lock(mutex_);
  auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  // An object waiting for deletion still serves the DCs that hold it, but its handle already
  // counts as gone.
  if (it == objects_.end() || it->second->deletePending_) return nullptr;
  return it->second.get();
}

bool HandleTable::select(Object* object) {
  std::lock_guard lock(mutex_);
  // A refused bitmap is not counted, so the caller must not deselect it. The stock bitmap is
  // exempt because every fresh memory DC holds it.
  if (object->kind() == Kind::Bitmap && object->selections_ > 0 && !object->stock_) return false;
  ++object->selections_;
  return true;
}

void HandleTable::deselect(Object* object) {
  // Declared outside the locked block so that the object's destructor runs after the mutex is
  // released; the mutex is not recursive, so a destructor that reached the table would otherwise
  // deadlock.
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard lock(mutex_);
    // Each successful select needs exactly one deselect. A pen held by two DCs and then deleted
    // goes from 2 to 1 and stays, then from 1 to 0 and is freed.
    if (--object->selections_ > 0 || !object->deletePending_) return;
    auto it = objects_.find(object->handle_);
    if (it != objects_.end()) {
      doomed = std::move(it->second);
      objects_.erase(it);
    }
  }
}

bool HandleTable::destroy(const void* handle) {
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == objects_.end() || it->second->deletePending_) return false;
    Object* object = it->second.get();
    if (object->stock_) return true;
    if (object->selections_ > 0) {
      // Bitmaps and DCs in use are refused and stay fully usable. The other kinds report success
      // now and are freed in deselect; a second destroy of the same handle then fails.
      if (object->kind() == Kind::Bitmap || object->kind() == Kind::Dc) return false;
      object->deletePending_ = true;
      return true;
    }
    doomed = std::move(it->second);
    objects_.erase(it);
  }
  return true;  // the object is freed outside the lock
}

cairo_surface_t* newImageSurface(int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Cairo reports failure through an error surface rather than a null pointer, so the status has
  // to be checked, and that surface is released too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;  // cairo zero-fills new surfaces: black
}

namespace {

template <typename T, typename... Args>
T* makeStock(Args&&... args) {
  auto& table = HandleTable::instance();
  T* object = table.add(std::make_unique<T>(std::forward<Args>(args)...));
  table.markStock(object);
  return object;
}

LOGFONTW systemLogFont() {
  LOGFONTW lf;
  // A negative height asks for the character height, without the internal leading that a positive
  // cell height includes.
  lf.lfHeight = -16;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = ANTIALIASED_QUALITY;
  const wchar_t* face = L"Tahoma";
  std::copy(face, face + std::wcslen(face), lf.lfFaceName);
  return lf;
}

}  // namespace

const StockObjects& StockObjects::get() {
  static const StockObjects stock = [] {
    // Zeroing the record first means that an index not filled in below stays null, which byIndex
    // then returns.
    StockObjects s{};
    s.whiteBrush = makeStock<Brush>(BS_SOLID, RGB(255, 255, 255));
    s.table[WHITE_BRUSH] = s.whiteBrush;
    s.table[LTGRAY_BRUSH] = makeStock<Brush>(BS_SOLID, RGB(192, 192, 192));
    s.table[GRAY_BRUSH] = makeStock<Brush>(BS_SOLID, RGB(128, 128, 128));
    s.table[DKGRAY_BRUSH] = makeStock<Brush>(BS_SOLID, RGB(64, 64, 64));
    s.table[BLACK_BRUSH] = makeStock<Brush>(BS_SOLID, RGB(0, 0, 0));
    s.table[NULL_BRUSH] = makeStock<Brush>(BS_NULL, RGB(0, 0, 0));
    s.table[WHITE_PEN] = makeStock<Pen>(PS_SOLID, 1, RGB(255, 255, 255));
    s.blackPen = makeStock<Pen>(PS_SOLID, 1, RGB(0, 0, 0));
    s.table[BLACK_PEN] = s.blackPen;
    s.table[NULL_PEN] = makeStock<Pen>(PS_NULL, 1, RGB(0, 0, 0));
    s.systemFont = makeStock<Font>(systemLogFont());
    s.table[SYSTEM_FONT] = s.systemFont;
    s.table[DEFAULT_GUI_FONT] = s.systemFont;
    // This bitmap has no entry in the table, so GetStockObject can not return it.
    s.defaultBitmap = makeStock<Bitmap>(newImageSurface(1, 1));
    return s;
  }();
  return stock;
}

Object* StockObjects::byIndex(int index) const {
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return table[index];
}

}  // namespace vemo::gdi

using namespace vemo::gdi;

HGDIOBJ GetStockObject(int index) { return handleOf<HGDIOBJ>(StockObjects::get().byIndex(index)); }

BOOL DeleteObject(AnyGdiObject any) {
  const HGDIOBJ object = any.handle;
  Object* found = HandleTable::instance().find(object);
  // DCs are refused here even when nothing has selected them.
  if (!found || found->kind() == Kind::Dc) return FALSE;
  return HandleTable::instance().destroy(object) ? TRUE : FALSE;
}

DWORD GetObjectType(AnyGdiObject object) {
  Object* found = HandleTable::instance().find(object.handle);
  if (!found) return 0;
  switch (found->kind()) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Dc: return static_cast<DeviceContext*>(found)->isMemoryDc() ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

namespace {

template <typename T>
int copyOut(const T& value, int size, LPVOID out) {
  // A null buffer asks for the size needed. A buffer that is too small gets nothing, not a partial
  // record; a larger one has only sizeof(T) bytes written.
  if (!out) return static_cast<int>(sizeof(T));
  if (size < static_cast<int>(sizeof(T))) return 0;
  std::memcpy(out, &value, sizeof(T));
  return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObjectW(AnyGdiObject object, int size, LPVOID out) {
  Object* found = HandleTable::instance().find(object.handle);
  if (!found) return 0;
  switch (found->kind()) {
    case Kind::Pen: {
      auto* pen = static_cast<Pen*>(found);
      LOGPEN lp;
      lp.lopnStyle = static_cast<UINT>(pen->style);
      lp.lopnWidth.x = pen->width;
      lp.lopnColor = pen->colour;
      return copyOut(lp, size, out);
    }
    case Kind::Brush: {
      auto* brush = static_cast<Brush*>(found);
      LOGBRUSH lb;
      lb.lbStyle = brush->style;
      lb.lbColor = brush->colour;
      return copyOut(lb, size, out);
    }
    case Kind::Font: return copyOut(static_cast<Font*>(found)->logFont, size, out);
    case Kind::Bitmap: {
      auto* bitmap = static_cast<Bitmap*>(found);
      BITMAP bm;
      bm.bmWidth = bitmap->width();
      bm.bmHeight = bitmap->height();
      bm.bmWidthBytes = bm.bmWidth * 4;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = 32;
      if (bitmap->dib) {
        // Cairo may hold drawing back, so it is flushed before the pixel address is handed out.
        cairo_surface_flush(bitmap->surface);
        unsigned char* data = cairo_image_surface_get_data(bitmap->surface);
        const int stride = cairo_image_surface_get_stride(bitmap->surface);
        // For bottom-up rows the first one is the bottom of the picture, height - 1 strides away
        // from the surface's top row: nine strides for a height of 10. The cast makes the product
        // pointer-sized.
        bm.bmBits = bitmap->bottomUp ? data + static_cast<std::ptrdiff_t>(stride) * (bm.bmHeight - 1) : data;
      }
      // The caller's size picks the record: with room for a DIBSECTION it gets one, otherwise a
      // BITMAP. A null buffer is told the size of a BITMAP.
      if (out && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds;
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = bm.bmWidth;
        // The sign gives the row order: 20 rows are reported as 20 when bottom-up and as -20 when
        // top-down.
        ds.dsBmih.biHeight = bitmap->bottomUp ? bm.bmHeight : -bm.bmHeight;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = 32;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(bm.bmWidthBytes) * static_cast<DWORD>(bm.bmHeight);
        return copyOut(ds, size, out);
      }
      return copyOut(bm, size, out);
    }
    case Kind::Region:
    case Kind::Dc: return 0;
  }
  return 0;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_NULL && style != PS_DASH && style != PS_DOT) return nullptr;
  // A negative width ends up as 0, which draws one pixel wide. The mask below clears the colour's
  // top byte, leaving 0x00BBGGRR.
  if (width < 0) width = 0;
  return handleOf<HPEN>(HandleTable::instance().add(std::make_unique<Pen>(style, width, colour & 0xFFFFFF)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  return handleOf<HBRUSH>(HandleTable::instance().add(std::make_unique<Brush>(BS_SOLID, colour & 0xFFFFFF)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  // Only solid and null brushes exist here; other styles give a null handle.
  if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) return nullptr;
  return handleOf<HBRUSH>(
      HandleTable::instance().add(std::make_unique<Brush>(brush->lbStyle, brush->lbColor & 0xFFFFFF)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  LOGFONTW lf = *font;
  // Everything after the name's end is cleared: fonts with the same record are the same font.
  const std::size_t length = std::find(lf.lfFaceName, lf.lfFaceName + LF_FACESIZE - 1, L'\0') - lf.lfFaceName;
  // The search stops one short of the array's end, so a name that fills all of it loses its last
  // character and still ends in a null.
  std::fill(lf.lfFaceName + length, lf.lfFaceName + LF_FACESIZE, L'\0');
  return handleOf<HFONT>(HandleTable::instance().add(std::make_unique<Font>(lf)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Comparing with 0 keeps every non-zero flag set; a bare cast to BYTE would turn 256 into 0.
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) {
    // A longer name is cut to LF_FACESIZE - 1 characters; a null name leaves the field as the
    // record starts out.
    for (int i = 0; i < LF_FACESIZE - 1 && faceName[i]; ++i) lf.lfFaceName[i] = faceName[i];
  }
  return CreateFontIndirectW(&lf);
}
