/*
 * Draws the file type icons from plain GDI shapes and puts them into an image list. AddTypeIcons
 * paints each type, in ascending order, on a bitmap filled with the key colour and adds it.
 * DrawTypeIcon picks the shape by the type and the colour and label from kLooks. The shape
 * functions take the icon's top-left corner and offset every coordinate from it, so they draw
 * equally well on a bitmap or straight on a screen DC.
 */
#include "type_icons.h"

#include <mfc/cstring.h>
#include <mfc/gdiobj.h>

#include "browser_layout.h"

namespace vemo::file {
namespace {

// Pixels of exactly this colour become transparent in the image list, so no shape or band may use
// it.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kInk = RGB(40, 40, 40);
constexpr COLORREF kPaper = RGB(250, 250, 250);

// The index in kLooks is the type. For types with a shape of their own, band is that shape's main
// colour and label is not drawn.
struct Look {
  COLORREF band;
  const wchar_t* label;
};
// Document-like types: a page with a coloured band and a short label.
constexpr Look kLooks[kTypeIconCount] = {
    {RGB(220, 60, 140), L""},     {RGB(90, 70, 200), L""},     {RGB(40, 150, 60), L""},    {RGB(40, 90, 200), L"DOC"},
    {RGB(110, 110, 110), L"TXT"}, {RGB(220, 100, 30), L"PPT"}, {RGB(30, 140, 70), L"XLS"}, {RGB(200, 30, 30), L"PDF"},
    {RGB(200, 60, 160), L"LST"},  {RGB(235, 190, 60), L""},    {RGB(60, 120, 200), L""},   {RGB(140, 140, 140), L"?"},
};

// Runs draw with the pen and brush selected, then puts the old ones back before p and b are
// destroyed. Inside draw, the selection must be left as it was found.
void Solid(CDC& dc, COLORREF pen, COLORREF brush, auto&& draw) {
  CPen p;
  p.CreatePen(PS_SOLID, 1, pen);
  CBrush b;
  b.CreateSolidBrush(brush);
  CPen* oldPen = dc.SelectObject(&p);
  CBrush* oldBrush = dc.SelectObject(&b);
  draw();
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

// The top right corner is cut from (21, 1) to (27, 7). The band covers x 6 to 26, just inside the
// side lines at 5 and 27.
void Page(CDC& dc, int x, int y, COLORREF band) {
  const POINT outline[5] = {{x + 5, y + 1}, {x + 21, y + 1}, {x + 27, y + 7}, {x + 27, y + 31}, {x + 5, y + 31}};
  Solid(dc, kInk, kPaper, [&] { dc.Polygon(outline, 5); });
  dc.FillSolidRect(x + 6, y + 18, 21, 10, band);
}

// The box matches the band drawn by Page, which must come first or it would cover the text.
void Label(CDC& dc, int x, int y, const wchar_t* text) {
  CFont font;
  font.CreateFont(-9, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  CRect box(x + 6, y + 18, x + 27, y + 28);
  dc.DrawText(CString(text), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}

// Pen and brush share one colour, so the overlapping heads, stems and beam merge into one shape.
void Note(CDC& dc, int x, int y, COLORREF colour) {
  Solid(dc, colour, colour, [&] {
    dc.Ellipse(x + 6, y + 20, x + 15, y + 28);
    dc.Ellipse(x + 18, y + 17, x + 27, y + 25);
    dc.Rectangle(x + 13, y + 5, x + 15, y + 24);
    dc.Rectangle(x + 25, y + 3, x + 27, y + 21);
    const POINT beam[4] = {{x + 13, y + 5}, {x + 27, y + 2}, {x + 27, y + 7}, {x + 13, y + 10}};
    dc.Polygon(beam, 4);
  });
}

// The holes start every 4 pixels, at x 4 to 24, in two rows above and below the picture area.
void Film(CDC& dc, int x, int y, COLORREF colour) {
  dc.FillSolidRect(x + 2, y + 5, 28, 22, kInk);
  for (int i = 0; i < 6; ++i) {
    dc.FillSolidRect(x + 4 + i * 4, y + 7, 2, 2, kPaper);
    dc.FillSolidRect(x + 4 + i * 4, y + 23, 2, 2, kPaper);
  }
  dc.FillSolidRect(x + 4, y + 11, 24, 10, colour);
}

void Landscape(CDC& dc, int x, int y, COLORREF colour) {
  Solid(dc, kInk, RGB(150, 200, 250), [&] { dc.Rectangle(x + 2, y + 5, x + 30, y + 27); });
  Solid(dc, RGB(250, 210, 40), RGB(250, 210, 40), [&] { dc.Ellipse(x + 20, y + 8, x + 26, y + 14); });
  const POINT hills[4] = {{x + 3, y + 26}, {x + 12, y + 13}, {x + 20, y + 26}, {x + 3, y + 26}};
  Solid(dc, colour, colour, [&] { dc.Polygon(hills, 4); });
}

// The body is drawn after the tab and covers its lower edge at y 9.
void Folder(CDC& dc, int x, int y, COLORREF colour) {
  const POINT tab[4] = {{x + 2, y + 6}, {x + 12, y + 6}, {x + 15, y + 9}, {x + 2, y + 9}};
  Solid(dc, kInk, colour, [&] {
    dc.Polygon(tab, 4);
    dc.Rectangle(x + 2, y + 9, x + 30, y + 27);
  });
}

void Window(CDC& dc, int x, int y, COLORREF colour) {
  Solid(dc, kInk, kPaper, [&] { dc.Rectangle(x + 2, y + 4, x + 30, y + 28); });
  dc.FillSolidRect(x + 3, y + 5, 26, 5, colour);
  dc.FillSolidRect(x + 6, y + 14, 10, 2, kInk);
  dc.FillSolidRect(x + 6, y + 19, 16, 2, kInk);
}

}  // namespace

void DrawTypeIcon(CDC& dc, int type, int x, int y) {
  // An unknown type gets the last icon, the page with the question mark.
  if (type < 0 || type >= kTypeIconCount) type = kTypeIconCount - 1;
  const Look& look = kLooks[type];
  switch (type) {
    case 0: Note(dc, x, y, look.band); break;
    case 1: Film(dc, x, y, look.band); break;
    case 2: Landscape(dc, x, y, look.band); break;
    case 9: Folder(dc, x, y, look.band); break;
    case 10: Window(dc, x, y, look.band); break;
    default:
      Page(dc, x, y, look.band);
      Label(dc, x, y, look.label);
      break;
  }
}

bool AddTypeIcons(CImageList& list) {
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return false;
  for (int type = 0; type < kTypeIconCount; ++type) {
    CBitmap icon;
    if (!icon.CreateBitmap(kIconSize, kIconSize, 1, 32, nullptr)) return false;
    CBitmap* old = dc.SelectObject(&icon);
    // A bitmap created without bits has undefined contents, so every pixel is set before the icon
    // is drawn.
    dc.FillSolidRect(0, 0, kIconSize, kIconSize, kKey);
    DrawTypeIcon(dc, type, 0, 0);
    // The bitmap must be out of the DC before the image list can read it in Add.
    dc.SelectObject(old);
    // The index equals the type only if the list was empty at the start. On failure the icons
    // added so far stay in the list.
    if (list.Add(&icon, kKey) < 0) return false;
  }
  return true;
}

}  // namespace vemo::file
