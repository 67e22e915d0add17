/*
 * Draws the row icons as vector shapes, so that they fit a box of any size. DrawPhoneRowIcon wraps
 * the device context and the box in a Designer and picks the shapes by picture number. The
 * Designer scales each design coordinate and draws through Shape, which sets up the pen and brush.
 * Later shapes cover earlier ones, so their order matters.
 */
#include "row_icons.h"

#include <mfc/gdiobj.h>

namespace {

// Coordinates in a 40x40 design, scaled into the box.
struct Designer {
  CDC& dc;
  RECT box;
  // Multiplies before dividing to keep precision: in a box 20 wide, x = 18 gives 18 * 20 / 40 = 9,
  // while 20 / 40 taken first would be 0.
  int X(int x) const { return box.left + x * (box.right - box.left) / 40; }
  int Y(int y) const { return box.top + y * (box.bottom - box.top) / 40; }
  void Shape(COLORREF outline, COLORREF fill, auto&& draw) const {
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, outline);
    CBrush brush;
    brush.CreateSolidBrush(fill);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    draw();
    // The old objects go back in before `pen` and `brush` are destroyed, since GDI must not delete
    // an object that is still selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  void Rect(int l, int t, int r, int b, COLORREF outline, COLORREF fill) const {
    Shape(outline, fill, [&] { dc.Rectangle(X(l), Y(t), X(r), Y(b)); });
  }
  void Poly(std::initializer_list<POINT> design, COLORREF outline, COLORREF fill) const {
    // Room for eight corners, which the receiver of the desk telephone uses up; a larger polygon
    // needs a larger array.
    POINT points[8];
    int n = 0;
    for (const POINT& p : design) points[n++] = {X(p.x), Y(p.y)};
    Shape(outline, fill, [&] { ::Polygon(dc.GetSafeHdc(), points, n); });
  }
  void Line(int x1, int y1, int x2, int y2, COLORREF colour) const {
    Shape(colour, colour, [&] {
      dc.MoveTo(X(x1), Y(y1));
      dc.LineTo(X(x2), Y(y2));
    });
  }
};

constexpr COLORREF kInk = RGB(40, 40, 40);

void Envelope(const Designer& d, bool open) {
  if (open) {
    // The raised flap, whose base at y = 16 meets the top edge of the body.
    d.Poly({{4, 16}, {20, 4}, {36, 16}}, kInk, RGB(230, 230, 230));
    d.Rect(4, 16, 36, 34, kInk, RGB(250, 250, 250));
    d.Line(4, 16, 20, 27, kInk);
    d.Line(36, 16, 20, 27, kInk);
  } else {
    d.Rect(4, 10, 36, 30, kInk, RGB(255, 214, 64));
    d.Line(4, 10, 20, 22, kInk);
    d.Line(36, 10, 20, 22, kInk);
  }
}

}  // namespace

void DrawPhoneRowIcon(CDC& dc, int resource, const RECT& box) {
  const Designer d{dc, box};
  switch (resource) {
    case 130: Envelope(d, false); break;
    case 131: Envelope(d, true); break;
    case 132:  // a desk telephone
      d.Rect(8, 18, 32, 34, kInk, RGB(90, 140, 220));
      d.Poly({{4, 16}, {8, 8}, {32, 8}, {36, 16}, {28, 16}, {26, 12}, {14, 12}, {12, 16}}, kInk, RGB(90, 140, 220));
      d.Rect(16, 22, 24, 30, kInk, RGB(250, 250, 250));
      break;
    case 133:  // a mobile
      d.Rect(12, 4, 28, 36, kInk, RGB(60, 170, 90));
      d.Rect(15, 8, 25, 20, kInk, RGB(220, 245, 225));
      d.Rect(18, 28, 22, 32, kInk, RGB(250, 250, 250));
      break;
    case 134:  // a briefcase
      d.Rect(4, 14, 36, 34, kInk, RGB(160, 100, 50));
      d.Rect(14, 8, 26, 14, kInk, RGB(160, 100, 50));
      d.Line(4, 22, 36, 22, kInk);
      break;
    case 135:  // a house
      d.Poly({{4, 20}, {20, 6}, {36, 20}}, kInk, RGB(210, 70, 60));
      d.Rect(8, 20, 32, 36, kInk, RGB(240, 220, 170));
      d.Rect(17, 26, 23, 36, kInk, RGB(150, 100, 60));
      break;
    // Numbers without a case of their own also get this figure.
    default:  // 136: someone
      d.Shape(kInk, RGB(150, 110, 200), [&] { dc.Ellipse(d.X(13), d.Y(4), d.X(27), d.Y(18)); });
      d.Poly({{6, 36}, {10, 22}, {30, 22}, {34, 36}}, kInk, RGB(150, 110, 200));
      break;
  }
}
