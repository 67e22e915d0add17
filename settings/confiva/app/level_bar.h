// CLevelBar: a column of segments showing a value out of a maximum, the lower `value` segments
// filled, the middle one framed apart. Drawn into the page's surface, over its background.
#pragma once

#include <mfc/dc.h>

class CLevelBar {
 public:
  void SetRect(const CRect& rect) { rect_ = rect; }
  void SetColor(COLORREF colour) { colour_ = colour; }
  void SetLevel(int maximum, int value) {
    maximum_ = maximum;
    value_ = value;
  }
  const CRect& GetRect() const { return rect_; }
  // The segment of index i (0 at the bottom) in the page's coordinates.
  CRect SegmentRect(int i) const;
  void Draw(CDC& dc) const;

  static constexpr int kMargin = 6;

 private:
  CRect rect_;
  COLORREF colour_ = 0xFFFFFF;
  int maximum_ = 20;
  int value_ = 0;
};
