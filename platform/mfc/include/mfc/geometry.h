// CPoint, CSize and CRect: the class library's geometry values over POINT, SIZE and RECT.
#pragma once

#include <algorithm>

#include <base/wintypes.h>

// Gives the plain SIZE, POINT and RECT structs construction, arithmetic and comparison without
// adding fields, so the objects go wherever the structs are wanted. Subtracting two points yields
// a size, and adding a size moves a point. A rectangle is kept as four edges, so the MoveTo
// methods work out a distance for OffsetRect, and deflating is inflating by negated amounts.
// Nothing keeps the edges in order by itself: call NormalizeRect when left may exceed right or top
// may exceed bottom.
class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
  CSize(const SIZE& s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(int x_, int y_) : POINT{x_, y_} {}
  CPoint(const POINT& p) : POINT(p) {}
  void Offset(int dx, int dy) { x += dx, y += dy; }
  CPoint operator+(const CSize& s) const { return {x + s.cx, y + s.cy}; }
  CPoint operator-(const CSize& s) const { return {x - s.cx, y - s.cy}; }
  CSize operator-(const POINT& p) const { return {x - p.x, y - p.y}; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  // Negative when the edges are reversed: left 10 and right 4 give -6.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // The division rounds toward zero: edges 0 and 5 give 2, and edges -5 and 0 give -2.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // Reversed edges count as empty too. Empty is wider than null: (5, 5, 5, 9) is empty but not
  // null.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Right and bottom edges are outside the rectangle, as everywhere on the platform.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT r) { *this = *r; }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  // Shifts both edges by the same distance, so the size stays: left 10 and right 30 moved to x 50
  // become 50 and 70.
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  void MoveToX(int x) { OffsetRect(x - left, 0); }
  void MoveToY(int y) { OffsetRect(0, y - top); }
  // Each side moves, so the width grows by twice dx: 10 to 20 inflated by 3 becomes 7 to 23.
  void InflateRect(int dx, int dy) { left -= dx, top -= dy, right += dx, bottom += dy; }
  void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
  // Deflating by more than half the width crosses the edges: 0 to 10 by 6 leaves 6 to 4, which
  // IsRectEmpty reports as empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Both return whether the result is non-empty; an empty intersection becomes the null rectangle.
  bool IntersectRect(LPCRECT a, LPCRECT b) {
    // All four values are computed before SetRect stores any, so a or b may be this rectangle.
    // Spans 0 to 10 and 20 to 30 give left 20 and right 10, which is empty.
    SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (IsRectEmpty()) SetRectEmpty();
    return !IsRectEmpty();
  }
  bool UnionRect(LPCRECT a, LPCRECT b) {
    // An empty operand is left out, so its position cannot stretch the result. If both are empty,
    // the result is b's edges as they stand and the return is false.
    const CRect ra(*a), rb(*b);
    if (ra.IsRectEmpty())
      *this = rb;
    else if (rb.IsRectEmpty())
      *this = ra;
    else
      SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
              std::max(ra.bottom, rb.bottom));
    return !IsRectEmpty();
  }
  bool operator==(const RECT& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
