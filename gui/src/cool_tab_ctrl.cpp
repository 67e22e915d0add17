/*
 * Draws a row of tab titles with a frame below them and switches between the page windows that
 * belong to them. Init must come first, because the first title takes its place from the area and
 * Draw copies from the background. The owner passes in clicks and keys; both lead to SelectPage,
 * which hides the old page, shows the new one and posts each of them a message. Nothing here
 * invalidates the owner's window, so the owner repaints it through Draw after a change.
 */
#include "gui/cool_tab_ctrl.h"

#include <win/queue.h>
#include <win/window.h>

#include "gui/draw.h"

namespace {

// The corners of titles and of the page frame are cut by this much.
constexpr int kBevel = 8;
constexpr DWORD kTitleFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

void Tell(HWND page, WPARAM active) {
  // Posting to a null window would land in the thread's own queue.
  if (page) ::PostMessage(page, WM_TABPAGE_ACTIVATE, active, 0);
}

}  // namespace

CCoolTabCtrl::CCoolTabCtrl() {
  font_.CreateFont(31, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                   CLEARTYPE_QUALITY, FF_SWISS, L"Arial");
}

int CCoolTabCtrl::Init(CDC* background, RECT* area, HWND owner) {
  // On a null argument the former settings stay as they were. The background is kept as a pointer
  // and must outlive its use in Draw.
  if (!background || !area || !owner) return 0;
  background_ = background;
  area_ = *area;
  owner_ = owner;
  return 1;
}

int CCoolTabCtrl::InsertPage(const CString& title, int width, HWND page) {
  if (count_ >= COOLTAB_MAX_PAGES) return 0;
  TAB_PAGE& p = pages_[count_];
  p.title = title;
  // Titles stand side by side: with the area at 10 and widths of 80 and 100, they start at 10 and
  // 90.
  p.left = count_ == 0 ? area_.left : pages_[count_ - 1].left + pages_[count_ - 1].width;
  p.width = width;
  // The first page starts unselected too; it takes a call to SelectPage to show one.
  p.selected = FALSE;
  p.wnd = page;
  ++count_;
  return 1;
}

void CCoolTabCtrl::SelectPage(int i) {
  // Negative indexes are refused as well as those past the table.
  if (i < 0 || i >= COOLTAB_MAX_PAGES) return;
  for (int j = 0; j < count_; ++j) {
    TAB_PAGE& p = pages_[j];
    if (j == i || !p.selected) continue;
    if (p.wnd) ::ShowWindow(p.wnd, SW_HIDE);
    Tell(p.wnd, 0);
    p.selected = FALSE;
  }
  // An index past the last page but within the table has hidden the open page by now and shows
  // none; selected_ keeps its old value.
  if (i >= count_ || pages_[i].selected) return;
  TAB_PAGE& p = pages_[i];
  if (p.wnd) ::ShowWindow(p.wnd, SW_SHOW);
  Tell(p.wnd, 1);
  p.selected = TRUE;
  selected_ = i;
}

CRect CCoolTabCtrl::GetTitleRect(int i) const {
  const TAB_PAGE& p = pages_[i];
  return CRect(p.left, area_.top, p.left + p.width, area_.top + kTitleHeight);
}

int CCoolTabCtrl::OnMouseClick(POINT point) {
  for (int i = 0; i < count_; ++i) {
    const CRect title = GetTitleRect(i);
    // PtInRect leaves out the right and bottom edges, so a point on the border of two titles
    // belongs to the right one.
    if (::PtInRect(&title, point)) {
      SelectPage(i);
      return 1;
    }
  }
  return 0;
}

int CCoolTabCtrl::OnKeyPress(BYTE key) {
  if (key != VK_NEXT && key != VK_PRIOR) return 0;
  // Without pages there is nothing to wrap round to.
  if (count_ == 0) return 1;
  // Going back is done as count_ - 1 steps forward, which keeps the sum from turning negative:
  // with 3 pages, 0 + 2 gives page 2.
  const int step = key == VK_NEXT ? 1 : count_ - 1;
  SelectPage((selected_ + step) % count_);
  return 1;
}

void CCoolTabCtrl::SetPageTitle(int i, const CString& title) {
  if (i >= 0 && i < COOLTAB_MAX_PAGES) pages_[i].title = title;
}

void CCoolTabCtrl::SetColor(COLORREF title, COLORREF selectedTitle) {
  titleColor_ = title;
  selectedColor_ = selectedTitle;
}

void CCoolTabCtrl::Draw(CDC* dc) {
  if (!dc || !dc->GetSafeHdc()) return;
  const CRect area(area_);
  dc->BitBlt(area.left, area.top, area.Width(), area.Height(), background_, area.left, area.top, SRCCOPY);
  if (count_ == 0) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* previousFont = dc->SelectObject(&font_);
  for (int i = 0; i < count_; ++i) {
    // The selected title is drawn after the others, so its lines lie on top where neighbours share
    // an edge.
    if (!pages_[i].selected) DrawPageTitle(dc, pages_[i]);
  }
  const TAB_PAGE& selected = pages_[selected_];
  // False until a page has been selected, although selected_ already holds an index.
  if (selected.selected) {
    DrawPageTitle(dc, selected);
    DrawPageFrame(dc, selected);
  }
  if (previousFont) dc->SelectObject(previousFont);
}

void CCoolTabCtrl::DrawPageTitle(CDC* dc, const TAB_PAGE& page) {
  const COLORREF color = page.selected ? selectedColor_ : titleColor_;
  const int l = page.left, r = page.left + page.width, t = area_.top;
  CPen pen(PS_SOLID, 2, color);
  // The outline is left open at the bottom, where the title joins its page.
  CPen* previousPen = dc->SelectObject(&pen);
  dc->MoveTo(l, t + kTitleHeight);
  dc->LineTo(l, t + kBevel);
  dc->LineTo(l + kBevel, t);
  dc->LineTo(r - kBevel, t);
  dc->LineTo(r, t + kBevel);
  dc->LineTo(r, t + kTitleHeight);
  dc->SetTextColor(color);
  RECT text{l - 2, t - 2, r + 2, t + kTitleHeight + 2};
  DrawAutoText(dc->GetSafeHdc(), page.title.GetString(), &text, kTitleFormat);
  if (previousPen) dc->SelectObject(previousPen);
}

void CCoolTabCtrl::DrawPageFrame(CDC* dc, const TAB_PAGE& page) {
  const int l = page.left, r = page.left + page.width, t = area_.top + kTitleHeight;
  const int al = area_.left, ar = area_.right, ab = area_.bottom;
  CPen pen(PS_SOLID, 2, selectedColor_);
  CPen* previousPen = dc->SelectObject(&pen);
  // The top edge is drawn in two pieces, leaving a gap from l to r under the selected title.
  dc->MoveTo(al, t);
  dc->LineTo(l, t);
  dc->MoveTo(r, t);
  dc->LineTo(ar - kBevel, t);
  dc->MoveTo(al, t);
  dc->LineTo(al, ab - kBevel);
  dc->LineTo(al + kBevel, ab);
  dc->LineTo(ar - kBevel, ab);
  dc->LineTo(ar, ab - kBevel);
  dc->LineTo(ar, t + kBevel);
  dc->LineTo(ar - kBevel, t);
  if (previousPen) dc->SelectObject(previousPen);
}
