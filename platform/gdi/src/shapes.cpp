// Filled and outlined shapes with the current pen and brush. Edges are crisp, as the platform
// draws them: a shape given by (left, top, right, bottom) covers the pixels left..right-1 and
// top..bottom-1; a wider pen grows the outline outwards by (width - 1) / 2.
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gdi/drawutil.h>

#include "raster.h"

using namespace vemo::gdi;

namespace {

enum class Outline { Rect, Ellipse, Round };

// Adds a unit circle under a translate and scale, which gives the ellipse. The path is not part of
// what cairo_restore undoes, so it keeps its shape while later drawing sees the old transform. A
// box with no width or height adds nothing to the path.
void ellipsePath(cairo_t* cr, double x0, double y0, double x1, double y1) {
  const double rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x0 + rx, y0 + ry);
  cairo_scale(cr, rx, ry);
  // Without a new sub-path, cairo_arc would draw a straight line from the current point to the
  // start of the arc. That matters when the inner ellipse is added after the outer one.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Radii are limited to half the box, so opposite corners meet but do not cross: a 20 by 10 box
// with radii 15 and 8 gets 10 and 5, a full ellipse. If either radius is zero the corners are
// square.
void roundRectPath(cairo_t* cr, double x0, double y0, double x1, double y1, double rx, double ry) {
  rx = std::min(rx, (x1 - x0) / 2);
  ry = std::min(ry, (y1 - y0) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  // Adds a quarter circle around (cx, cy), starting at the angle from. Angles grow clockwise
  // because y points down. cairo_arc joins each arc to the previous one with a straight line,
  // which makes the sides, so the corners must be added in clockwise order.
  auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(x1 - rx, y0 + ry, -M_PI / 2);
  corner(x1 - rx, y1 - ry, 0);
  corner(x0 + rx, y1 - ry, M_PI / 2);
  corner(x0 + rx, y0 + ry, M_PI);
  cairo_close_path(cr);
}

void shapePath(cairo_t* cr, Outline kind, double x0, double y0, double x1, double y1, double rx, double ry) {
  switch (kind) {
    case Outline::Rect: cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0); break;
    case Outline::Ellipse: ellipsePath(cr, x0, y0, x1, y1); break;
    case Outline::Round: roundRectPath(cr, x0, y0, x1, y1, rx, ry); break;
  }
}

// Shared body of Rectangle, Ellipse and RoundRect. FALSE is returned for an unknown device
// context; a context that cannot be drawn on, or a box that covers no pixels, counts as success.
BOOL drawShape(HDC hdc, Outline kind, int left, int top, int right, int bottom, int cornerW = 0, int cornerH = 0) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (!dc->drawable()) return TRUE;
  RECT box = normalisedRect(left, top, right, bottom);
  const Pen& pen = *dc->state.pen.get();
  const Brush& brush = *dc->state.brush.get();
  if (pen.isNull()) {
    // Without an outline the filled area is one pixel smaller, as on the platform.
    box.right -= 1;
    box.bottom -= 1;
  }
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  const int w = pen.isNull() ? 0 : pen.pixelWidth();
  // With pen width 3 and a box from 10 to 20, grow is 1, outer runs from 9 to 21 and inner from 12
  // to 18, so the left edge covers pixels 9 to 11. With width 2, grow is 0 and the extra pixel
  // goes inwards.
  const int grow = w > 0 ? (w - 1) / 2 : 0;
  const RECT outer{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
  const RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};

  if (kind == Outline::Rect) {
    // The interior stops where the pen begins. With a null pen w is 0 and inner equals the box
    // itself. A pen that takes up the whole shape leaves inner empty and nothing is filled here.
    if (!brush.isNull() && inner.right > inner.left && inner.bottom > inner.top) fillSolid(*dc, inner, brush.colour);
    if (w > 0) {
      // The min and max keep the four bars within outer when the pen is thicker than the shape: a
      // box 1 pixel wide with pen width 4 has an outer width of only 3.
      fillSolid(*dc, {outer.left, outer.top, outer.right, std::min(outer.top + w, outer.bottom)}, pen.colour);
      fillSolid(*dc, {outer.left, std::max(outer.bottom - w, outer.top), outer.right, outer.bottom}, pen.colour);
      fillSolid(*dc, {outer.left, outer.top, std::min(outer.left + w, outer.right), outer.bottom}, pen.colour);
      fillSolid(*dc, {std::max(outer.right - w, outer.left), outer.top, outer.right, outer.bottom}, pen.colour);
    }
    return TRUE;
  }

  CairoScope scope(*dc);
  cairo_t* cr = scope.get();
  // The corner sizes are the full width and height of the corner ellipse, so half of each is the
  // radius.
  const double rx = cornerW / 2.0, ry = cornerH / 2.0;
  if (!brush.isNull()) {
    // The brush covers the whole outer shape and the ring is then painted over its edge, so no
    // seam can show between them. cairo_fill also empties the path, so the ring starts from a
    // clean one.
    shapePath(cr, kind, outer.left, outer.top, outer.right, outer.bottom, rx, ry);
    setSourceColour(cr, brush.colour);
    cairo_fill(cr);
  }
  if (w > 0) {
    // The outline is the ring between the outer shape and the shape inset by the pen width,
    // which leaves no gaps in a crisp rendering.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shapePath(cr, kind, outer.left, outer.top, outer.right, outer.bottom, rx, ry);
    // The inner radii shrink by the pen width to keep the ring even: radius 5 with pen width 2
    // leaves 3, and a pen wider than the radius gives square inner corners. If inner is empty,
    // only the outer shape is in the path and the pen colour fills it completely.
    if (inner.right > inner.left && inner.bottom > inner.top)
      shapePath(cr, kind, inner.left, inner.top, inner.right, inner.bottom, std::max(0.0, rx - w),
                std::max(0.0, ry - w));
    setSourceColour(cr, pen.colour);
    cairo_fill(cr);
  }
  return TRUE;
}

// A one-pixel line from a to b without its last point (Bresenham), clipped.
void thinLine(DeviceContext& dc, POINT a, POINT b, COLORREF colour, bool withLast) {
  const PixelView view = dc.pixels();
  const cairo_region_t* clip = dc.effectiveClip();
  const std::uint32_t value = pixelOf(colour) | view.opaque();
  a = dc.toDevice(a.x, a.y);
  b = dc.toDevice(b.x, b.y);
  const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  // dy is held as a negative number, so err balances both axes in one value. From (0,0) to (4,2),
  // err starts at 2 and the walk visits (0,0), (1,1), (2,1), (3,2) and then the end point.
  int err = dx + dy;
  int x = a.x, y = a.y;
  int minX = x, minY = y, maxX = x, maxY = y;
  for (;;) {
    const bool last = x == b.x && y == b.y;
    // Leaving before the write keeps the end point unpainted, so a line whose two ends are the
    // same paints nothing unless withLast is set.
    if (last && !withLast) break;
    if (cairo_region_contains_point(clip, x, y)) {
      view.row(y)[x] = value;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (last) break;
    // e2 is taken once before either step, so both tests see the same error and a diagonal move
    // can advance x and y together.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  dc.markDirty(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

// Lines through the given points with the current pen; closed joins the last to the first.
void strokeLines(DeviceContext& dc, const POINT* points, int count, bool closed) {
  const Pen& pen = *dc.state.pen.get();
  if (pen.isNull() || count < 2 || !dc.drawable()) return;
  if (pen.pixelWidth() == 1) {
    // Each segment leaves out its end point and the next one starts there, so joints are painted
    // once. An open line ends one pixel short; the closing segment stops before points[0], which
    // the first segment has painted.
    for (int i = 0; i + 1 < count; ++i) thinLine(dc, points[i], points[i + 1], pen.colour, false);
    if (closed) thinLine(dc, points[count - 1], points[0], pen.colour, false);
    return;
  }
  CairoScope scope(dc);
  cairo_t* cr = scope.get();
  // Adding 0.5 moves the line to the pixel centres: a horizontal stroke of width 3 at y = 10 then
  // covers rows 9, 10 and 11 exactly.
  cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
  for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
  if (closed) cairo_close_path(cr);
  cairo_set_line_width(cr, pen.pixelWidth());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setSourceColour(cr, pen.colour);
  cairo_stroke(cr);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  DeviceContext* dc = findDc(hdc);
  Brush* brush = HandleTable::instance().find<Brush>(hbrush, Kind::Brush);
  if (!dc || !rect || !brush) return 0;
  if (!brush->isNull()) fillSolid(*dc, *rect, brush->colour);
  return 1;
}

// Draws a border one pixel thick inside the rectangle, using the brush and not the current pen. An
// empty rectangle or a null brush succeeds without painting.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  DeviceContext* dc = findDc(hdc);
  Brush* brush = HandleTable::instance().find<Brush>(hbrush, Kind::Brush);
  if (!dc || !rect || !brush) return 0;
  if (brush->isNull() || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  const RECT& r = *rect;
  fillSolid(*dc, {r.left, r.top, r.right, r.top + 1}, brush->colour);
  fillSolid(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, brush->colour);
  fillSolid(*dc, {r.left, r.top, r.left + 1, r.bottom}, brush->colour);
  fillSolid(*dc, {r.right - 1, r.top, r.right, r.bottom}, brush->colour);
  return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return drawShape(hdc, Outline::Rect, left, top, right, bottom);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return drawShape(hdc, Outline::Ellipse, left, top, right, bottom);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  return drawShape(hdc, Outline::Round, left, top, right, bottom, std::abs(cornerWidth), std::abs(cornerHeight));
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (!dc->drawable()) return TRUE;
  const Brush& brush = *dc->state.brush.get();
  // Two points enclose no area, so they get just the outline. The cairo scope ends with this
  // block, before strokeLines opens its own or writes pixels directly, and the outline then lies
  // over the edge of the fill.
  if (!brush.isNull() && count >= 3) {
    CairoScope scope(*dc);
    cairo_t* cr = scope.get();
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, dc->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    setSourceColour(cr, brush.colour);
    cairo_fill(cr);
  }
  strokeLines(*dc, points, count, true);
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  strokeLines(*dc, points, count, false);
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = {x, y};
  return TRUE;
}

// The current position moves even when the pen is null. A one-pixel pen leaves the end point
// unpainted, and a following LineTo starts on it.
BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  const POINT line[2] = {dc->state.position, {x, y}};
  strokeLines(*dc, line, 2, false);
  dc->state.position = {x, y};
  return TRUE;
}

BOOL FillSolidRect(HDC hdc, const RECT& rect, COLORREF colour) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  fillSolid(*dc, rect, colour);
  return TRUE;
}

BOOL FillSolidRect(HDC hdc, int x, int y, int width, int height, COLORREF colour) {
  return FillSolidRect(hdc, normalisedRect(x, y, x + width, y + height), colour);
}

// The topLeft bars stop one pixel short, so the top right and bottom left corner pixels take
// bottomRight. For a 10 by 10 box at the origin the top bar covers x 0 to 8, and the right bar
// covers column 9 over the full height.
BOOL Draw3dRect(HDC hdc, int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;
  fillSolid(*dc, {x, y, x + width - 1, y + 1}, topLeft);
  fillSolid(*dc, {x, y, x + 1, y + height - 1}, topLeft);
  fillSolid(*dc, {x + width - 1, y, x + width, y + height}, bottomRight);
  fillSolid(*dc, {x, y + height - 1, x + width, y + height}, bottomRight);
  return TRUE;
}

BOOL Draw3dRect(HDC hdc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
  return Draw3dRect(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, topLeft, bottomRight);
}

// Multiplies in 64 bits, then divides rounding halves away from zero: 5 * 1 / 2 gives 3 and -5 * 1
// / 2 gives -3. A zero denominator and a result outside int both return -1, which a caller cannot
// tell from a true result of -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long d = denominator;
  // The sign moves to the product so that the rounding below deals with a positive divisor only.
  if (d < 0) product = -product, d = -d;
  const long long half = d / 2;
  const long long result = product >= 0 ? (product + half) / d : -((-product + half) / d);
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int>(result);
}
