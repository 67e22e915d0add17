// CLevelBar: a column of segments showing a value out of a maximum, the lower `value` segments
// filled, the middle one framed apart. Drawn into the page's surface, over its background. A
// maximum with more steps than the column has room for segments is drawn as one continuous gauge
// filled to the value's share, with the middle marked beside it.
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
  // Whether every step gets a segment of its own whose fill shows.
  bool Segmented() const;
  // The segment of index i (0 at the bottom) in the page's coordinates (segmented bars only).
  CRect SegmentRect(int i) const;
  // The gauge's column in the page's coordinates, and the part of it filled for the value.
  CRect GaugeRect() const;
  CRect GaugeFillRect() const;
  void Draw(CDC& dc) const;

  static constexpr int kMargin = 6;
  // A segment is framed one pixel each side and one pixel of it is left to the next one: below
  // this pitch its fill would have no pixel left.
  static constexpr int kMinSegmentPitch = 5;

 private:
  int Pitch() const;
  void DrawSegments(CDC& dc, COLORREF light, COLORREF dark, COLORREF mark) const;
  void DrawGauge(CDC& dc, COLORREF light, COLORREF dark, COLORREF mark) const;

  CRect rect_;
  COLORREF colour_ = 0xFFFFFF;
  int maximum_ = 20;
  int value_ = 0;
};
