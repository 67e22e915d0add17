// CSegmentDigits: text drawn as seven-segment characters, right-aligned in a rectangle. Only the
// lit segments are drawn, as filled polygons in the text colour. The geometry is pure, so tests can
// ask where each segment of each character lies.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <mfc/dc.h>

class CSegmentDigits {
 public:
  static constexpr std::size_t kMaxText = 50;
  static constexpr int kMargin = 5;
  // Segments in order: top, upper left, upper right, middle, lower left, lower right, bottom.
  enum Segment { kTop, kUpperLeft, kUpperRight, kMiddle, kLowerLeft, kLowerRight, kBottom, kSegments };

  // A text longer than 50 characters is refused and the previous text stays; false then.
  bool SetText(const std::wstring& text);
  const std::wstring& GetText() const { return m_strText; }
  void SetColor(COLORREF colour) { m_crText = colour; }

  // Draws the text into rect of dc.
  void Draw(CDC& dc, const RECT& rect) const;

  // Which segments a character lights (bit i for Segment i); 0 for characters without segments.
  static unsigned SegmentsOf(wchar_t c);
  // Where the characters of a text lie in rect: their left edges, right to left order undone.
  struct Cell {
    wchar_t c;
    int left;
    int width;
  };
  static std::vector<Cell> Layout(const std::wstring& text, const RECT& rect);
  // The polygon of a segment of a character cell at left in rect.
  static std::array<POINT, 6> SegmentPolygon(Segment segment, int left, const RECT& rect);

 private:
  std::wstring m_strText;
  COLORREF m_crText = 0x00FFFF;
};
