// CBrowseList: the browser's list of records, drawn into its own 410x310 surface over a copy of the
// dialog's background: eight rows a page, page areas with arrows and a thumb when there are more.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/gdiobj.h>

#include <string>
#include <vector>

struct BROWSE_ITEM {
  std::wstring name;
  int value = -1;  // 0: a record that played nothing, drawn grey
};

class CBrowseList {
 public:
  static constexpr int kNothing = -1;
  static constexpr int kPaged = -2;

  // background: the dialog's background surface; dc: any DC to make the surface compatible with.
  void Create(CDC* background, CDC* dc, int width, int height);
  void AddItem(const BROWSE_ITEM& item) { items_.push_back(item); }
  void Clear() {
    items_.clear();
    first_ = 0;
  }
  // (x, y): where the list stands in the dialog, whose background it copies.
  void Draw(int x, int y);
  void DrawMessage(int x, int y, const wchar_t* text);
  // An item index, kNothing, or kPaged after a page area was touched (list coordinates).
  int HitTest(int x, int y);
  void SetTextColor(COLORREF colour) { textColour_ = colour; }

  CDC* GetDC() { return surface_.GetDC(); }
  int First() const { return first_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::vector<BROWSE_ITEM>& Items() const { return items_; }

 private:
  void DrawFrame(int x, int y);

  CMemSurface surface_;
  CDC* background_ = nullptr;
  CFont font_;
  int width_ = 0;
  int height_ = 0;
  std::vector<BROWSE_ITEM> items_;
  int first_ = 0;
  COLORREF textColour_ = 0xFFFFFF;
};
