// CDC: the class library's device context, a thin owner of an HDC with the drawing calls as methods.
#pragma once

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <mfc/cstring.h>
#include <mfc/gdiobj.h>
#include <mfc/geometry.h>

// Most methods pass straight through to the GDI function of the same name on m_hDC, with the
// global :: prefix keeping the call from resolving to the method itself. Pens, brushes, fonts and
// bitmaps stay owned by their own objects; the DC only has them selected.
class CDC {
 public:
  CDC() = default;
  virtual ~CDC() { DeleteDC(); }
  // Not copyable, since two objects holding one handle would both delete it.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC hdc);
  HDC Detach();
  // Deletes a DC this object made or was given with Attach; a borrowed one is only forgotten.
  BOOL DeleteDC();
  BOOL CreateCompatibleDC(CDC* dc);
  static CDC* FromHandle(HDC hdc);

  // Selecting returns the object that was selected before (a borrowed wrapper), NULL on failure.
  CPen* SelectObject(CPen* pen) { return CPen::FromHandle(reinterpret_cast<HPEN>(Select(pen))); }
  // The cast on the result relies on GDI handing back the previous object of the same kind as the
  // one selected. Keep that result and select it again before destroying the new object, which
  // should not be deleted while a DC still uses it.
  CBrush* SelectObject(CBrush* brush) { return CBrush::FromHandle(reinterpret_cast<HBRUSH>(Select(brush))); }
  CFont* SelectObject(CFont* font) { return CFont::FromHandle(reinterpret_cast<HFONT>(Select(font))); }
  CBitmap* SelectObject(CBitmap* bitmap) { return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(Select(bitmap))); }
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  CGdiObject* SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, GetStockObject(index)));
  }
  // A null region removes the clip region, so drawing reaches the whole surface again.
  int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
  CFont* GetCurrentFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(GetCurrentObject(m_hDC, OBJ_FONT)));
  }
  CBitmap* GetCurrentBitmap() const {
    return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(GetCurrentObject(m_hDC, OBJ_BITMAP)));
  }

  // Returns the saved level to hand to RestoreDC, which also accepts -1 for the latest one.
  // Restoring brings back selected objects, colours and clipping together.
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  // Can only shrink the clip area; to widen it again, bracket the call with SaveDC and RestoreDC.
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int GetClipBox(LPRECT box) const { return ::GetClipBox(m_hDC, box); }

  // src may be null for raster operations that read no source, such as PATCOPY or BLACKNESS.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
  }
  // Source pixels of colour key are skipped, leaving the destination visible there. The source is
  // stretched when the two sizes differ.
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT key) {
    return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, key);
  }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

  void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
  void FrameRect(LPCRECT rect, CBrush* brush) {
    ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr);
  }
  // The rectangle is dereferenced here, so it must not be null.
  void FillSolidRect(LPCRECT rect, COLORREF colour) { ::FillSolidRect(m_hDC, *rect, colour); }
  void FillSolidRect(int x, int y, int w, int h, COLORREF colour) { ::FillSolidRect(m_hDC, x, y, w, h, colour); }
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    ::Draw3dRect(m_hDC, *rect, topLeft, bottomRight);
  }
  void Draw3dRect(int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight) {
    ::Draw3dRect(m_hDC, x, y, w, h, topLeft, bottomRight);
  }
  // Outlined with the selected pen and filled with the selected brush. The right and bottom edges
  // are exclusive.
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  // corner holds the full width and height of the corner ellipse, not its radii: {8, 8} rounds
  // with a radius of 4.
  BOOL RoundRect(LPCRECT r, POINT corner) {
    return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, corner.x, corner.y);
  }
  BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  // Returns the position before the move, or (0, 0) if the call fails, because previous starts
  // zeroed.
  CPoint MoveTo(int x, int y) {
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
  }
  // Draws from the current position up to but not including (x, y), then makes that point the
  // current position, so successive calls join up.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }

  COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  BOOL TextOut(int x, int y, const CString& text) { return ::TextOut(m_hDC, x, y, text, text.GetLength()); }
  int DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawText(m_hDC, text, text.GetLength(), rect, format);
  }
  // Measures the text as a single line in the currently selected font, so select the font first.
  // The size stays zero if the call fails.
  CSize GetTextExtent(const CString& text) const {
    SIZE size{};
    ::GetTextExtentPoint32(m_hDC, text, text.GetLength(), &size);
    return size;
  }
  BOOL GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }

 private:
  // Shared by the typed SelectObject overloads. A null object leaves the DC's selection untouched
  // and yields null.
  HGDIOBJ Select(CGdiObject* object) { return object ? ::SelectObject(m_hDC, object->m_hObject) : nullptr; }
  // Marks a handle this object does not own. It starts false, so ownership is the default and
  // borrowing has to be set explicitly.
  bool m_bBorrowed = false;
};
