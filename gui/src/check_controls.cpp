/*
 * Draws a radio button or check box straight onto the caller's DC, taking its state from the
 * arguments and keeping none between calls. Each function paints its mark first, then hands the
 * caption to one shared helper. The DC gets its pens, brushes, font and background mode back
 * before they return.
 */
#include "gui/draw.h"

namespace {

constexpr COLORREF kGreen = 0x008000;

// The caption beside a drawn mark: the given font, a transparent background, not fitted.
void DrawCaption(CDC* dc, const CRect& rect, const wchar_t* text, CFont* font) {
  if (!text) return;
  CRect area(rect.left + rect.Height(), rect.top, rect.right, rect.bottom);
  // Without a font the DC's current one is used; the text colour is the DC's own in either case.
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &area, DT_VCENTER | DT_SINGLELINE);
  dc->SetBkMode(oldMode);
  if (oldFont) dc->SelectObject(oldFont);
}

}  // namespace

void DrawRadioButton(CDC* dc, CRect& rect, const wchar_t* text, CFont* font, int check, int) {
  if (!dc || !dc->GetSafeHdc()) return;
  const int side = rect.Height();
  CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush face(0xDCDCDC);
  CPen* oldPen = dc->SelectObject(&outline);
  CBrush* oldBrush = dc->SelectObject(&face);
  dc->Ellipse(rect.left + 4, rect.top + 4, rect.left + side - 4, rect.bottom - 4);
  // Declared outside the if so that both outlive the restore below: a pen or brush must not be
  // destroyed while selected.
  CPen dotPen(PS_SOLID, 2, kGreen);
  CBrush dotBrush(kGreen);
  if (check) {
    dc->SelectObject(&dotPen);
    dc->SelectObject(&dotBrush);
    dc->Ellipse(rect.left + 8, rect.top + 8, rect.left + side - 8, rect.bottom - 8);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  DrawCaption(dc, rect, text, font);
}

void DrawCheckButton(CDC* dc, CRect& rect, const wchar_t* text, CFont* font, int check) {
  if (!dc || !dc->GetSafeHdc()) return;
  const int side = rect.Height();
  CRect box(rect.left + 4, rect.top + 4, rect.left + side - 4, rect.bottom - 4);
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* oldPen = dc->SelectObject(&white);
  dc->Rectangle(&box);
  for (int i = 0; i < 2; ++i) {
    box.DeflateRect(1, 1);
    dc->Draw3dRect(&box, kGreen, kGreen);
  }
  CPen tickPen(PS_SOLID, 2, kGreen);
  CBrush tickBrush(kGreen);
  CBrush* oldBrush = nullptr;
  if (check) {
    // A rectangle 40 high gives a box 32 wide, 28 after the two green frames, so s is 5 and the
    // tick runs from (5, 10) through (10, 20) to (20, 5).
    const int s = box.Width() / 5;
    const POINT tick[7] = {{s, 2 * s}, {s, 3 * s},     {2 * s, 4 * s}, {4 * s, 2 * s},
                           {4 * s, s}, {2 * s, 3 * s}, {s, 2 * s}};
    POINT points[7];
    for (int i = 0; i < 7; ++i) points[i] = {box.left + tick[i].x, box.top + tick[i].y};
    dc->SelectObject(&tickPen);
    oldBrush = dc->SelectObject(&tickBrush);
    dc->Polygon(points, 7);
  }
  dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
  DrawCaption(dc, rect, text, font);
}
