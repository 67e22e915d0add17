// Regions are rectangle sets (cairo regions); the DC's clip is one of them in device coordinates.
#include "dc.h"

using namespace vemo::gdi;

namespace {

// Null for a stale handle and for one of another kind, so callers need a single check.
Region* findRegion(HRGN region) { return HandleTable::instance().find<Region>(region, Kind::Region); }

// Swapped edges are accepted: left 10 and right 4 give x 4 and width 6. Right and bottom are
// excluded, so equal edges give an empty rectangle.
cairo_rectangle_int_t normalised(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return {left, top, right - left, bottom - top};
}

// Cairo keeps a region as separate rectangles, so their number gives the type: none, one, or more
// for a complex shape such as an L.
int regionType(const cairo_region_t* region) {
  const int n = cairo_region_num_rectangles(region);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int clipType(DeviceContext& dc) { return regionType(dc.effectiveClip()); }

// Regions change in place so that their handles stay valid.
void replaceRegion(cairo_region_t* dst, const cairo_region_t* src) {
  // Intersecting with an empty region clears dst, and the union then fills it. src must be a
  // different region from dst, or it would be cleared before it is read.
  cairo_region_t* empty = cairo_region_create();
  cairo_region_intersect(dst, empty);
  cairo_region_destroy(empty);
  cairo_region_union(dst, src);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  const cairo_rectangle_int_t r = normalised(left, top, right, bottom);
  return handleOf<HRGN>(HandleTable::instance().add(std::make_unique<Region>(cairo_region_create_rectangle(&r))));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// The region behind the handle keeps its identity and only its area changes, so code that holds
// the handle sees the new rectangle.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  Region* r = findRegion(region);
  if (!r) return FALSE;
  const cairo_rectangle_int_t rect = normalised(left, top, right, bottom);
  cairo_region_t* fresh = cairo_region_create_rectangle(&rect);
  replaceRegion(r->region, fresh);
  cairo_region_destroy(fresh);
  return TRUE;
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  Region* d = findRegion(dst);
  Region* a = findRegion(src1);
  // A copy ignores src2, which may be null; using the first source instead lets the check below
  // pass.
  Region* b = mode == RGN_COPY ? a : findRegion(src2);
  if (!d || !a || !b) return ERROR;
  // Working on a copy lets dst also be one of the sources, and leaves it unchanged when the mode
  // is unknown or the operation fails.
  cairo_region_t* result = cairo_region_copy(a->region);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  switch (mode) {
    case RGN_AND: status = cairo_region_intersect(result, b->region); break;
    case RGN_OR: status = cairo_region_union(result, b->region); break;
    case RGN_XOR: status = cairo_region_xor(result, b->region); break;
    // The one mode where the order of the sources matters: the area of src1 that is not in src2.
    case RGN_DIFF: status = cairo_region_subtract(result, b->region); break;
    case RGN_COPY: break;
    default: cairo_region_destroy(result); return ERROR;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(result);
    return ERROR;
  }
  replaceRegion(d->region, result);
  cairo_region_destroy(result);
  return regionType(d->region);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  Region* r = findRegion(region);
  if (!r) return ERROR;
  cairo_region_translate(r->region, dx, dy);
  return regionType(r->region);
}

int GetRgnBox(HRGN region, LPRECT box) {
  Region* r = findRegion(region);
  if (!r || !box) return ERROR;
  cairo_rectangle_int_t e;
  // Extents come as a position and a size, while the box wants excluded right and bottom edges: x
  // 4 with width 6 gives right 10.
  cairo_region_get_extents(r->region, &e);
  *box = {e.x, e.y, e.x + e.width, e.y + e.height};
  return regionType(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  Region* r = findRegion(region);
  return r && cairo_region_contains_point(r->region, x, y) ? TRUE : FALSE;
}

int SelectClipRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return ERROR;
  if (!region) {
    // A null region removes the clip altogether, whereas an empty region would leave nothing to
    // draw on.
    dc->state.clip.reset();
  } else {
    Region* r = findRegion(region);
    if (!r) return ERROR;
    // The DC gets its own copy, so changing or deleting the region later does not affect the clip.
    // The coordinates are used as device coordinates, without the conversion that changeClip
    // makes.
    dc->state.clip = shareRegion(cairo_region_copy(r->region));
  }
  // Has to follow the new clip and precede clipType, which reads the effective clip.
  dc->clipChanged();
  return clipType(*dc);
}

namespace {

int changeClip(HDC hdc, int left, int top, int right, int bottom, bool exclude) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return ERROR;
  // The corners arrive in logical coordinates and are converted before being put in order, because
  // the clip is kept in device coordinates.
  const POINT a = dc->toDevice(left, top);
  const POINT b = dc->toDevice(right, bottom);
  const cairo_rectangle_int_t rect = normalised(a.x, a.y, b.x, b.y);
  cairo_region_t* clip;
  if (dc->state.clip) {
    // The current clip is copied rather than changed in place, so another holder of the same
    // shared region keeps the old area.
    clip = cairo_region_copy(dc->state.clip.get());
  } else {
    // No clip yet: start from the whole surface.
    cairo_surface_t* s = dc->surface();
    const cairo_rectangle_int_t all{0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    clip = cairo_region_create_rectangle(&all);
  }
  // On a 100x50 surface without a clip, excluding 0, 0, 10, 50 leaves x 10 to 100, while
  // intersecting leaves x 0 to 10.
  if (exclude) {
    cairo_region_subtract_rectangle(clip, &rect);
  } else {
    cairo_region_intersect_rectangle(clip, &rect);
  }
  dc->state.clip = shareRegion(clip);
  dc->clipChanged();
  return clipType(*dc);
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return changeClip(hdc, left, top, right, bottom, false);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return changeClip(hdc, left, top, right, bottom, true);
}

int GetClipBox(HDC hdc, LPRECT box) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !box) return ERROR;
  cairo_rectangle_int_t e;
  // The box comes from the effective clip, so there is an answer even when no clip was set.
  cairo_region_get_extents(dc->effectiveClip(), &e);
  // Subtracting the origin turns device coordinates back into logical ones: with origin x 20,
  // device 30 to 80 is reported as 10 to 60.
  const POINT o = dc->state.origin;
  *box = {e.x - o.x, e.y - o.y, e.x + e.width - o.x, e.y + e.height - o.y};
  return clipType(*dc);
}
