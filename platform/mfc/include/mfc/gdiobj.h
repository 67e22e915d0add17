// The class library's drawing objects: thin owners of pens, brushes, fonts, bitmaps and regions.
#pragma once

#include <memory>

#include <gdi/gdi.h>
#include <mfc/geometry.h>

// Owns its handle unless it came from FromHandle (a borrowed wrapper that never deletes).
class CGdiObject {
 public:
  CGdiObject() = default;
  // The derived classes add no fields, so this one destructor serves them all. It is virtual
  // because KeepBorrowed takes a CPen or CFont as a unique_ptr to the base class.
  virtual ~CGdiObject() { DeleteObject(); }
  // Not copyable: two objects holding one handle would both try to delete it when they go.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  // The parameter type accepts each typed handle (HPEN, HBRUSH, HFONT and so on), so the Create
  // methods below pass a new handle straight in and return this result as their own.
  BOOL Attach(AnyGdiObject object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }

  // A wrapper for a handle that the caller does not own, valid until the thread next asks for one
  // of the same handle; the class library hands these out for objects a DC had selected.
  static CGdiObject* FromHandle(HGDIOBJ object) { return Borrow<CGdiObject>(object); }

 protected:
  template <typename T>
  static T* Borrow(HGDIOBJ object) {
    // A null handle gives a null wrapper, so callers of FromHandle test the pointer before using
    // it.
    if (!object) return nullptr;
    auto wrapper = std::make_unique<T>();
    wrapper->m_hObject = object;
    // Set before the wrapper leaves this function, so that it never counts as an owner of the
    // caller's handle.
    wrapper->m_bBorrowed = true;
    // The cast is unchecked: KeepBorrowed has to return an object that really is a T, such as the
    // one just given to it.
    return static_cast<T*>(KeepBorrowed(object, std::move(wrapper)));
  }

 private:
  static CGdiObject* KeepBorrowed(HGDIOBJ object, std::unique_ptr<CGdiObject> wrapper);
  bool m_bBorrowed = false;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // A constructor cannot return CreatePen's result; code that must know whether creation worked
  // uses the default constructor and then calls CreatePen.
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
  operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN pen) { return Borrow<CPen>(reinterpret_cast<HGDIOBJ>(pen)); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // Explicit because a COLORREF is a plain integer, and any number could otherwise turn into a
  // brush unnoticed.
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
  operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH brush) { return Borrow<CBrush>(reinterpret_cast<HGDIOBJ>(brush)); }
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirect(font)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCWSTR face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, face));
  }
  int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }
  operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT font) { return Borrow<CFont>(reinterpret_cast<HGDIOBJ>(font)); }
};

class CBitmap : public CGdiObject {
 public:
  // Naming the parameter "class CDC" declares the type on the spot, so this header need not
  // include dc.h.
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  int GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
  operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap) { return Borrow<CBitmap>(reinterpret_cast<HGDIOBJ>(bitmap)); }
};

// Declares no FromHandle of its own, so CRgn::FromHandle is the inherited one and yields a
// CGdiObject, which must not be cast to CRgn.
class CRgn : public CGdiObject {
 public:
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
};
