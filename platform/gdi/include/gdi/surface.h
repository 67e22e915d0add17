// Bridges between the drawing interface and cairo image surfaces: how a window's backing surface,
// a decoded picture or a test reaches the pixels behind an HDC or HBITMAP.
#pragma once

#include <cairo.h>

#include <gdi/gdi.h>

// A bitmap handle over an existing image surface (RGB24 or ARGB32). The bitmap keeps its own
// reference; the caller keeps theirs.
HBITMAP CreateBitmapFromSurface(cairo_surface_t* surface);

// The image surface behind a bitmap (borrowed: valid while the bitmap lives), NULL for a stale handle.
cairo_surface_t* GetBitmapSurface(HBITMAP bitmap);

// A DC drawing straight onto an image surface, such as a window's backing surface. No bitmap can
// be selected into it. The DC keeps its own reference to the surface. Delete it with DeleteDC.
HDC CreateSurfaceDC(cairo_surface_t* surface);

// The surface a DC draws on (borrowed), NULL when the DC has none of its own (the stock bitmap).
cairo_surface_t* GetDCSurface(HDC hdc);

// The clip the system imposes before the DC's own clip (a window's visible part), in device
// coordinates. NULL lifts it. The DC's own clip (SelectClipRgn, IntersectClipRect) is kept.
BOOL SetDCSystemClip(HDC hdc, HRGN region);

// Writes the bitmap as a PNG file (opaque). For tests and diagnostics.
BOOL WriteBitmapToPng(HBITMAP bitmap, const char* path);
