// CMemSurface: the off-screen drawing surface and bitmap holder behind every skinned screen and control.
#pragma once

#include <mfc/cstring.h>
#include <mfc/dc.h>

class CMemSurface {
 public:
  CMemSurface() = default;
  virtual ~CMemSurface() { Release(); }
  CMemSurface(const CMemSurface&) = delete;
  CMemSurface& operator=(const CMemSurface&) = delete;

  // A memory DC compatible with dc, no bitmap of its own; width and height stay. NULL does nothing.
  void Create(CDC* dc);
  // A memory DC with a compatible width x height bitmap selected. NULL does nothing.
  void Create(CDC* dc, int width, int height);
  // Takes the bitmap over: it is selected and the bitmap it displaces is deleted (except the DC's
  // initial one). NULL does nothing.
  void LoadBitmapW(HBITMAP bitmap);
  CDC* GetDC() { return &dc_; }
  HDC GetHandle() const { return dc_.GetSafeHdc(); }
  void Release();
  // Writes the surface as a 32-bit top-down BMP, asking before it replaces an existing file.
  void SaveToBmp(const CString& path);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  CDC dc_;
  CBitmap bitmap_;
  HBITMAP initialBitmap_ = nullptr;
};
