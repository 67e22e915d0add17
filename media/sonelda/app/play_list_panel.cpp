/*
 * Shows a list of titles in pages of six rows. first_ is the index in the top row and current_ the
 * playing one; paging and choosing change just these, so the caller has to draw afterwards.
 * Drawing needs SetBackground first, because every row is restored from that surface before text
 * goes on it.
 */
#include "play_list_panel.h"

#include <algorithm>

#include "layout.h"

using namespace vemo::sonelda;

CPlayListPanel::CPlayListPanel() {
  font_.CreateFont(45, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 4, 0x20, L"Arial");
}

void CPlayListPanel::Clear() {
  rows_.clear();
  first_ = 0;
  current_ = -1;
}

void CPlayListPanel::AddRow(const std::wstring& title) { rows_.push_back(title); }

void CPlayListPanel::SetCurrent(int index) {
  // An index outside the list leaves both the row and the page as they were.
  if (index < 0 || index >= GetCount()) return;
  current_ = index;
  // The page turns around the chosen row: picked in the bottom row (or below the page) it becomes
  // the top row; picked in the top row (or above the page) it becomes the bottom row, so the rows
  // around it show.
  if (index <= first_) {
    // With first_ 6, choosing 6 gives first_ 1, which puts it in the bottom row.
    first_ = std::max(0, index - (kListRows - 1));
  } else if (index >= first_ + kListRows - 1) {
    // With first_ 0, choosing 5 makes 5 the top row.
    first_ = index;
  }
}

RECT CPlayListPanel::RowRect(int row) {
  RECT r = kFirstListRow;
  r.top += row * kListRowHeight;
  r.bottom += row * kListRowHeight;
  return r;
}

// Right and bottom edges are outside, so y 155 belongs to row 1 and not to row 0.
int CPlayListPanel::HitTest(POINT point) const {
  for (int row = 0; row < kListRows; ++row) {
    const RECT r = RowRect(row);
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      const int index = first_ + row;
      return index < GetCount() ? index : -1;
    }
  }
  return -1;
}

void CPlayListPanel::PageDown() {
  // With 14 titles the pages start at 0, 6 and 12; from 12 it stays put.
  if (first_ + kListRows < GetCount()) first_ += kListRows;
}

void CPlayListPanel::PageUp() { first_ = std::max(0, first_ - kListRows); }

void CPlayListPanel::RestoreRows(CDC* dc) {
  for (int row = 0; row < kListRows; ++row) {
    const RECT r = RowRect(row);
    // Source and target positions are equal, so the background must be laid out like the screen.
    dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, background_, r.left, r.top, SRCCOPY);
  }
}

void CPlayListPanel::Draw(CDC* dc) {
  RestoreRows(dc);
  CFont* old = dc->SelectObject(&font_);
  dc->SetBkMode(TRANSPARENT);
  for (int row = 0; row < kListRows; ++row) {
    const int index = first_ + row;
    if (index >= GetCount()) break;
    RECT r = RowRect(row);
    dc->SetTextColor(index == current_ ? playingColour_ : rowColour_);
    dc->DrawText(CString(rows_[index].c_str()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  dc->SelectObject(old);
}

void CPlayListPanel::DrawMessage(CDC* dc, const std::wstring& text) {
  RestoreRows(dc);
  CFont* old = dc->SelectObject(&font_);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(rowColour_);
  RECT r = kListMessageRect;
  dc->DrawText(CString(text.c_str()), &r, DT_CENTER | DT_WORDBREAK);
  dc->SelectObject(old);
}
