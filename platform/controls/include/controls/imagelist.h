// Image lists: a row of equally sized images, each optionally with a mask, drawn by index. The
// list copies what it is given, so the caller keeps (and deletes) its own bitmaps.
#pragma once

#include <base/wintypes.h>

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

// Creation flags. Every colour depth is kept as 32-bit pixels; ILC_MASK gives each image a mask.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// Drawing styles. ILD_NORMAL draws a masked image over the list's background colour, or
// transparently when that colour is CLR_NONE; ILD_TRANSPARENT always draws transparently;
// ILD_SELECTED (ILD_BLEND50) mixes the image half and half with the highlight colour.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_SELECTED = ILD_BLEND50;

// The colour selected items are marked with.
constexpr COLORREF kHighlightColour = RGB(0, 0, 128);

// cx by cy images; initial and grow are capacity hints. Null for a size below 1.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Appends the images of a bitmap cut into cx-wide pieces (a narrower bitmap gives one image, its
// missing part black). In a masked list, mask pixels that are not black mark what is transparent;
// without a mask bitmap every pixel shows. Index of the first image added, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add, with every pixel of mask_colour transparent (in an unmasked list the pixels
// are kept as they are).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask_colour);
// Replaces image i with the first image of a bitmap (and mask); FALSE for an index out of range.
BOOL ImageList_Replace(HIMAGELIST list, int i, HBITMAP image, HBITMAP mask);
// Removes image i, moving later images down by one; -1 removes them all.
BOOL ImageList_Remove(HIMAGELIST list, int i);
inline BOOL ImageList_RemoveAll(HIMAGELIST list) { return ImageList_Remove(list, -1); }
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// Draws image i with its top-left corner at (x, y).
BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dst, int x, int y, UINT style);
