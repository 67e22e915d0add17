/*
 * Pins down which pixels the drawing calls touch, for filled shapes, lines, bevelled frames and
 * brush fills, and checks the rounding of MulDiv. Many tests draw on a Painted, a white canvas
 * with a pen and brush selected, then read single pixels with at or the bounds of the painted area
 * with inkBox. Straight edges are compared exactly, while curves and polygon corners are allowed
 * one pixel of difference.
 */
#include <gtest/gtest.h>

#include "canvas.h"

namespace {

constexpr COLORREF kPen = RGB(200, 0, 0);
constexpr COLORREF kBrush = RGB(0, 0, 200);

// A canvas with a pen and brush of chosen kinds selected.
struct Painted : Canvas {
  Painted(int penWidth, bool nullPen, bool nullBrush) : Canvas(40, 40, kWhite) {
    pen = nullPen ? CreatePen(PS_NULL, 1, 0) : CreatePen(PS_SOLID, penWidth, kPen);
    // The destructor passes the stock brush to DeleteObject as well, which leaves stock objects in
    // place.
    brush = nullBrush ? AsHandle<HBRUSH>(GetStockObject(NULL_BRUSH)) : CreateSolidBrush(kBrush);
    oldPen = SelectObject(dc, pen);
    oldBrush = SelectObject(dc, brush);
  }
  ~Painted() {
    // The old objects go back first so that the DC no longer holds the pen and brush when they are
    // deleted. The DC itself is still alive, since the Canvas base is destroyed after this body.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ oldPen, oldBrush;
};

TEST(Shapes, RectangleCoversItsPixelsExactly) {
  struct Case {
    int penWidth;
    bool nullPen;
    RECT ink;  // expected bounding box of Rectangle(10, 10, 30, 20)
  };
  // Right and bottom are exclusive: with a one-pixel pen the ink covers x 10 to 29 and y 10 to 19.
  const Case cases[] = {
      {1, false, {10, 10, 30, 20}},
      {3, false, {9, 9, 31, 21}},   // a wide pen grows outwards by (width - 1) / 2
      {1, true, {10, 10, 29, 19}},  // without a pen the fill is one pixel smaller
  };
  for (const Case& c : cases) {
    Painted p(c.penWidth, c.nullPen, false);
    ASSERT_TRUE(Rectangle(p.dc, 10, 10, 30, 20));
    const RECT ink = p.inkBox(kWhite);
    EXPECT_EQ(ink.left, c.ink.left) << c.penWidth << c.nullPen;
    EXPECT_EQ(ink.top, c.ink.top) << c.penWidth << c.nullPen;
    EXPECT_EQ(ink.right, c.ink.right) << c.penWidth << c.nullPen;
    EXPECT_EQ(ink.bottom, c.ink.bottom) << c.penWidth << c.nullPen;
    EXPECT_EQ(p.at(20, 15), kBrush);
    if (!c.nullPen) {
      EXPECT_EQ(p.at(c.ink.left, 15), kPen);
      EXPECT_EQ(p.at(c.ink.right - 1, 15), kPen);
      // For the pen of width 3 the ink starts at row 9, so the outline covers rows 9 to 11 and the
      // fill starts at row 12.
      EXPECT_EQ(p.at(20, c.ink.top + c.penWidth - 1), kPen);
      EXPECT_EQ(p.at(20, c.ink.top + c.penWidth), kBrush);
    }
  }
}

TEST(Shapes, HollowRectangleLeavesTheInside) {
  Painted p(1, false, true);
  Rectangle(p.dc, 5, 5, 15, 15);
  EXPECT_EQ(p.at(10, 10), kWhite);
  EXPECT_EQ(p.at(5, 10), kPen);
  // The last corner pixel is (14, 14), as the right and bottom edges at 15 are left out.
  EXPECT_EQ(p.at(14, 14), kPen);
  EXPECT_EQ(p.at(15, 15), kWhite);
}

TEST(Shapes, EllipseAndRoundRectStayWithinOnePixelOfTheirRectangle) {
  for (int shape = 0; shape < 2; ++shape) {
    for (int width : {1, 2}) {
      Painted p(width, false, false);
      if (shape == 0) {
        Ellipse(p.dc, 8, 6, 32, 26);
      } else {
        RoundRect(p.dc, 8, 6, 32, 26, 10, 10);
      }
      const RECT ink = p.inkBox(kWhite);
      EXPECT_NEAR(ink.left, 8, 1) << shape << width;
      EXPECT_NEAR(ink.top, 6, 1) << shape << width;
      EXPECT_NEAR(ink.right, 32, 1) << shape << width;
      EXPECT_NEAR(ink.bottom, 26, 1) << shape << width;
      EXPECT_EQ(p.at(20, 16), kBrush);
      EXPECT_EQ(p.at(8, 16), kPen);   // the middle of the left edge is outlined
      EXPECT_EQ(p.at(8, 6), kWhite);  // corners are cut away
      EXPECT_EQ(p.at(20, 6), kPen);
    }
  }
}

TEST(Shapes, PolygonFillsAndOutlines) {
  Painted p(1, false, false);
  // The long side lies on x + y = 40, so (10, 10) is inside and (30, 30) outside.
  const POINT triangle[] = {{5, 5}, {35, 5}, {5, 35}};
  ASSERT_TRUE(Polygon(p.dc, triangle, 3));
  EXPECT_EQ(p.at(5, 5), kPen);
  EXPECT_EQ(p.at(10, 10), kBrush);
  EXPECT_EQ(p.at(30, 30), kWhite);
  const RECT ink = p.inkBox(kWhite);
  EXPECT_NEAR(ink.right, 36, 1);
  EXPECT_NEAR(ink.bottom, 36, 1);
}

TEST(Shapes, LinesLeaveOutTheirLastPoint) {
  Painted p(1, false, true);
  MoveToEx(p.dc, 2, 3, nullptr);
  LineTo(p.dc, 12, 3);
  EXPECT_EQ(p.at(2, 3), kPen);
  EXPECT_EQ(p.at(11, 3), kPen);
  EXPECT_EQ(p.at(12, 3), kWhite);
  POINT position;
  // The call hands back the position before the move. LineTo left it at x 12, although that pixel
  // was not painted.
  MoveToEx(p.dc, 0, 0, &position);
  EXPECT_EQ(position.x, 12);

  const POINT zigzag[] = {{0, 10}, {10, 20}, {20, 10}};
  Polyline(p.dc, zigzag, 3);
  EXPECT_EQ(p.at(5, 15), kPen);
  // The joint is painted as the start of the second segment; only the end of the whole line is
  // left out.
  EXPECT_EQ(p.at(10, 20), kPen);
  EXPECT_EQ(p.at(15, 15), kPen);
  EXPECT_EQ(p.at(20, 10), kWhite);
}

TEST(Shapes, NullPenDrawsNoLines) {
  Painted p(1, true, true);
  MoveToEx(p.dc, 0, 0, nullptr);
  LineTo(p.dc, 39, 39);
  EXPECT_TRUE(p.blank(kWhite));
}

TEST(Shapes, Draw3dRectPaintsExactRowsAndColumns) {
  constexpr COLORREF kLight = RGB(250, 250, 250);
  constexpr COLORREF kDark = RGB(10, 10, 10);
  constexpr COLORREF kBack = RGB(100, 100, 100);
  Canvas c(12, 10, kBack);
  ASSERT_TRUE(Draw3dRect(c.dc, 2, 1, 8, 6, kLight, kDark));  // covers x 2..9, y 1..6
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      COLORREF expected = kBack;
      const bool inside = x >= 2 && x <= 9 && y >= 1 && y <= 6;
      // The dark test must come first: at (9, 1) and (2, 6) both conditions hold, and those
      // corners are dark.
      if (inside && (x == 9 || y == 6)) {
        expected = kDark;  // right column and bottom row, corners included
      } else if (inside && (x == 2 || y == 1)) {
        expected = kLight;
      }
      EXPECT_EQ(c.at(x, y), expected) << x << "," << y;
    }
}

TEST(Shapes, FillRectUsesTheBrushAndSkipsNullBrushes) {
  Canvas c(10, 10, kWhite);
  HBRUSH brush = CreateSolidBrush(kBrush);
  RECT r{2, 2, 5, 4};
  EXPECT_TRUE(FillRect(c.dc, &r, brush));
  EXPECT_EQ(c.inkBox(kWhite).right, 5);
  EXPECT_EQ(c.inkBox(kWhite).bottom, 4);
  RECT all{0, 0, 10, 10};
  FillRect(c.dc, &all, AsHandle<HBRUSH>(GetStockObject(NULL_BRUSH)));
  EXPECT_EQ(c.at(0, 0), kWhite);
  FrameRect(c.dc, &all, brush);
  // The frame is one pixel wide and lies inside the rectangle, so column 9 is painted and column 8
  // is not.
  EXPECT_EQ(c.at(9, 5), kBrush);
  EXPECT_EQ(c.at(8, 5), kWhite);
  DeleteObject(brush);
}

TEST(MulDiv, RoundsAndRefusesOverflow) {
  struct Case {
    int a, b, c, expected;
  };
  // Halves round away from zero: 5 / 2 gives 3 and -5 / 2 gives -3. A zero divisor gives -1, and
  // so does a result too large for int, such as 2^30 * 8 / 2 = 2^32. The product 100000 * 100000
  // exceeds 32 bits but its quotient fits, so the multiplication must be done in a wider type.
  const Case cases[] = {
      {10, 96, 72, 13},
      {-10, 96, 72, -13},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {7, 3, 0, -1},
      {1 << 30, 8, 2, -1},
      {100000, 100000, 100000, 100000},
      {3, 2, -4, -2},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
