// The drawing interface: device contexts on 32-bit image surfaces, drawing objects, blits, shapes
// and text, with the platform's names and semantics.
//
// Handles are checked: a stale or foreign handle makes a call fail rather than crash. A device
// context is meant to be used by one thread at a time; each thread may draw on its own contexts
// at the same time as the others. Objects (pens, brushes, fonts, bitmaps, regions) may be shared.
#pragma once

#include <gdi/gdidefs.h>

// ---- Device contexts ------------------------------------------------------------------------
// A memory DC starts with a 1x1 stock bitmap selected; drawing on it changes nothing.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedDc);

// ---- Objects --------------------------------------------------------------------------------
// Every object handle type converts to an HGDIOBJ where the calls below take one, as a generic
// object handle does on the platform.
struct AnyGdiObject {
  AnyGdiObject(HGDIOBJ h) : handle(h) {}
  AnyGdiObject(HPEN h) : handle(reinterpret_cast<HGDIOBJ>(h)) {}
  AnyGdiObject(HBRUSH h) : handle(reinterpret_cast<HGDIOBJ>(h)) {}
  AnyGdiObject(HFONT h) : handle(reinterpret_cast<HGDIOBJ>(h)) {}
  AnyGdiObject(HBITMAP h) : handle(reinterpret_cast<HGDIOBJ>(h)) {}
  AnyGdiObject(HRGN h) : handle(reinterpret_cast<HGDIOBJ>(h)) {}
  AnyGdiObject(HDC h) : handle(reinterpret_cast<HGDIOBJ>(h)) {}
  AnyGdiObject(std::nullptr_t) : handle(nullptr) {}
  HGDIOBJ handle;
};

HGDIOBJ GetStockObject(int index);
// Returns the previously selected object of that kind, NULL on failure. For a region the result
// is the region type, as the platform does.
HGDIOBJ SelectObject(HDC hdc, AnyGdiObject object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// A selected pen, brush or font is freed once it is no longer selected anywhere; a selected bitmap
// is not deleted (FALSE). Stock objects are never freed.
BOOL DeleteObject(AnyGdiObject object);
int GetObjectW(AnyGdiObject object, int size, LPVOID out);
inline int GetObject(AnyGdiObject object, int size, LPVOID out) { return GetObjectW(object, size, out); }
DWORD GetObjectType(AnyGdiObject object);

// Typed views of a generic object handle, for results of SelectObject and GetStockObject.
template <typename H>
H AsHandle(HGDIOBJ object) {
  return reinterpret_cast<H>(object);
}

// PS_SOLID and PS_NULL; PS_DASH and PS_DOT are accepted and drawn solid.
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// Faces: "Arial" and its kin map to Liberation Sans, "Tahoma" to DejaVu Sans, Chinese faces to
// WenQuanYi Micro Hei; every font falls back to DejaVu Sans and WenQuanYi Micro Hei for Hebrew,
// Arabic, Cyrillic and Chinese. Escapement and orientation (rotated text) are not supported.
HFONT CreateFontIndirectW(const LOGFONTW* font);
inline HFONT CreateFontIndirect(const LOGFONTW* font) { return CreateFontIndirectW(font); }
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName);
inline HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                        DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                        DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
  return CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                     outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
}

// ---- Bitmaps --------------------------------------------------------------------------------
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Only 32 bits per pixel (blue, green, red, unused in each little-endian word); bits may be NULL.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 32-bit BI_RGB sections, top-down (negative height) or bottom-up; *bits receives the pixels,
// laid out as the header says.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

// ---- Pixels and blits -----------------------------------------------------------------------
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Nearest pixel, or smooth averaging with the HALFTONE stretch mode (SRCCOPY). Negative extents
// (mirroring) are refused.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                DWORD rop);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// Copies (and stretches) every source pixel except those of the colour key.
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparentColour);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);

// ---- Shapes ---------------------------------------------------------------------------------
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
int SetPolyFillMode(HDC hdc, int mode);

// ---- Coordinates and clipping ---------------------------------------------------------------
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT box);
BOOL PtInRegion(HRGN region, int x, int y);
// The region is in device coordinates and copied; NULL removes the clip.
int SelectClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT box);

// ---- Text -----------------------------------------------------------------------------------
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length);
inline BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int length) { return TextOutW(hdc, x, y, text, length); }
// Character spacing (dx) is not supported; a non-NULL dx is ignored.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const INT* dx);
inline BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                       const INT* dx) {
  return ExtTextOutW(hdc, x, y, options, rect, text, length, dx);
}
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, LPSIZE size);
inline BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int length, LPSIZE size) {
  return GetTextExtentPoint32W(hdc, text, length, size);
}
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRIC metrics);
inline BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) { return GetTextMetricsW(hdc, metrics); }
// length -1: the text is zero-terminated. Returns the height of the text (with DT_VCENTER or
// DT_BOTTOM the offset from rect->top to the bottom of the text), 0 on failure.
// Lines are one text-metric height apart; DT_VCENTER and DT_BOTTOM apply to single lines only;
// DT_WORDBREAK breaks at word boundaries and between CJK characters; DT_WORD_ELLIPSIS acts as
// DT_END_ELLIPSIS; DT_MODIFYSTRING does not write the shortened text back.
int DrawTextW(HDC hdc, LPCWSTR text, int length, LPRECT rect, UINT format);
inline int DrawText(HDC hdc, LPCWSTR text, int length, LPRECT rect, UINT format) {
  return DrawTextW(hdc, text, length, rect, format);
}
