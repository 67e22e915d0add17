/*
 * Draws one page of browse records, or a single message, on an off-screen surface and turns clicks
 * into record indexes. Create must run first, since without a surface Draw and DrawMessage return
 * at once. Both begin with DrawFrame, which copies the background over the previous picture if
 * there is one. Draw and HitTest share first_, the index of the top record; HitTest moves it but
 * draws nothing, so the caller draws again after paging.
 */
#include "sources/browse_list.h"

#include <skins/vemo_skins.h>
#include <sources/panel_layout.h>

#include <algorithm>

using namespace vemo::sources;

namespace {

COLORREF LineColour() { return CVemoSkins::GetSkinInfo()->crInfoText; }

void Outline(CDC* dc, const RECT& rect, POINT corner, COLORREF colour) {
  CPen pen(PS_SOLID, 1, colour);
  CPen* oldPen = dc->SelectObject(&pen);
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  dc->RoundRect(&rect, corner);
  // The old pen goes back before the local one is destroyed, because a GDI object must not be
  // deleted while it is selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush->m_hObject);
}

void Triangle(CDC* dc, const POINT (&points)[3], bool filled, COLORREF colour) {
  CPen pen(PS_SOLID, 1, colour);
  CBrush brush(colour);
  CPen* oldPen = dc->SelectObject(&pen);
  HGDIOBJ oldBrush = filled ? dc->SelectObject(&brush)->m_hObject : dc->SelectStockObject(NULL_BRUSH)->m_hObject;
  dc->Polygon(points, 3);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

}  // namespace

void CBrowseList::Create(CDC* background, CDC* dc, int width, int height) {
  background_ = background;
  width_ = width;
  height_ = height;
  surface_.Create(dc, width, height);
  surface_.GetDC()->SetBkMode(TRANSPARENT);
  if (!font_.GetSafeHandle()) {
    font_.CreateFont(35, 0, 0, 0, 700, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
  }
}

void CBrowseList::DrawFrame(int x, int y) {
  CDC* dc = surface_.GetDC();
  if (background_) dc->BitBlt(0, 0, width_, height_, background_, x, y, SRCCOPY);
  Outline(dc, RECT{0, 0, width_, height_}, POINT{20, 20}, LineColour());
}

void CBrowseList::Draw(int x, int y) {
  if (!surface_.GetHandle()) return;
  DrawFrame(x, y);
  CDC* dc = surface_.GetDC();
  const COLORREF line = LineColour();
  const int count = Count();
  if (count > kRowsPerPage) {
    CPen pen(PS_SOLID, 1, line);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(350, 20);
    dc->LineTo(350, height_ - 20);
    dc->SelectObject(oldPen);
    Outline(dc, kPageUp.Rect(), POINT{16, 16}, line);
    Outline(dc, kPageDown.Rect(), POINT{16, 16}, line);
    Triangle(dc, {{380, 10}, {360, 40}, {400, 40}}, first_ > 0, line);
    Triangle(dc, {{380, 300}, {360, 270}, {400, 270}}, first_ + kRowsPerPage < count, line);
    // The thumb: as long as a page is of the list, never past the page-down area.
    const int travel = height_ - 120;
    // As an example, a surface 320 high gives a travel of 200. A thumb 50 long with its top at 220
    // would end at 270, so the top moves up to 200.
    const int length = kRowsPerPage * travel / count;
    int top = first_ * travel / count + 60;
    if (top + length > 250) top = 250 - length;
    Outline(dc, RECT{350, top, 410, top + length}, POINT{16, 16}, line);
  }
  CFont* oldFont = dc->SelectObject(&font_);
  for (int row = 0; row < kRowsPerPage && first_ + row < count; ++row) {
    const BROWSE_ITEM& item = items_[static_cast<std::size_t>(first_ + row)];
    // Only 0, a play list found to have no tracks, is grey; -1 keeps the normal colour.
    dc->SetTextColor(item.value == 0 ? kGreyRecord : textColour_);
    RECT rect = RowBox(row).Rect();
    dc->DrawText(item.name.c_str(), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  dc->SelectObject(oldFont);
}

void CBrowseList::DrawMessage(int x, int y, const wchar_t* text) {
  if (!surface_.GetHandle()) return;
  DrawFrame(x, y);
  CDC* dc = surface_.GetDC();
  CFont* oldFont = dc->SelectObject(&font_);
  dc->SetTextColor(kWhite);
  RECT rect = kMessageBox.Rect();
  dc->DrawText(text ? text : L"", &rect, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  dc->SelectObject(oldFont);
}

// Takes coordinates relative to the list. The page areas give kPaged even when first_ is at an end
// and stays put. A row gives its index in the whole list: with first_ at 10, row 2 gives 12.
int CBrowseList::HitTest(int x, int y) {
  if (kPageUp.Contains(x, y)) {
    first_ = std::max(0, first_ - kRowsPerPage);
    return kPaged;
  }
  if (kPageDown.Contains(x, y)) {
    if (first_ + kRowsPerPage < Count()) first_ += kRowsPerPage;
    return kPaged;
  }
  for (int row = 0; row < kRowsPerPage; ++row) {
    if (RowBox(row).Contains(x, y) && first_ + row < Count()) return first_ + row;
  }
  return kNothing;
}
