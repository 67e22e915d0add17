// Seven-segment text: the character table and the geometry of each segment.
#include "segment_digits.h"

#include <algorithm>

namespace {

// Builds a mask with bit i set for segment i: upper right (2) and lower right (5) give 0x24.
constexpr unsigned Bits(std::initializer_list<int> segments) {
  unsigned bits = 0;
  for (int s : segments) bits |= 1u << s;
  return bits;
}

using S = CSegmentDigits;
constexpr unsigned kAll = (1u << S::kSegments) - 1;

// Sizes in pixels, all derived from the rectangle's height: H is the character height inside the
// margins, t the stroke thickness, h the offset of the middle line and g the gap kept at the
// corners.
struct Metrics {
  int H, t, h, g;
};

// A rectangle 110 high gives H 100, t 10, h 50 and g 5. One lower than twice the margin gives a
// negative H, which Draw refuses.
Metrics MetricsOf(const RECT& rect) {
  Metrics m;
  m.H = (rect.bottom - rect.top) - 2 * CSegmentDigits::kMargin;
  m.t = static_cast<int>(0.1 * m.H);
  m.h = static_cast<int>(0.5 * m.H);
  m.g = std::max(m.t / 2, 1);
  return m;
}

}  // namespace

unsigned CSegmentDigits::SegmentsOf(wchar_t c) {
  switch (c) {
    case L'0': return kAll & ~Bits({kMiddle});
    case L'1': return Bits({kUpperRight, kLowerRight});
    case L'2': return Bits({kTop, kUpperRight, kMiddle, kLowerLeft, kBottom});
    case L'3': return Bits({kTop, kUpperRight, kMiddle, kLowerRight, kBottom});
    case L'4': return Bits({kUpperLeft, kUpperRight, kMiddle, kLowerRight});
    case L'5': return Bits({kTop, kUpperLeft, kMiddle, kLowerRight, kBottom});
    case L'6': return kAll & ~Bits({kUpperRight});
    case L'7': return Bits({kTop, kUpperRight, kLowerRight});
    case L'8': return kAll;
    case L'9': return kAll & ~Bits({kLowerLeft});
    case L'A': return kAll & ~Bits({kBottom});
    case L'C': return Bits({kTop, kUpperLeft, kLowerLeft, kBottom});
    case L'E': return Bits({kTop, kUpperLeft, kMiddle, kLowerLeft, kBottom});
    case L'R': return Bits({kUpperLeft, kUpperRight, kMiddle, kLowerLeft});
    case L'-': return Bits({kMiddle});
    // A space or an unknown character still takes a full cell in Layout but lights nothing.
    // Lower-case letters end here too.
    default: return 0;
  }
}

bool CSegmentDigits::SetText(const std::wstring& text) {
  if (text.size() > kMaxText) return false;
  m_strText = text;
  return true;
}

// Works from the last character leftwards, so the right edge stays fixed and a longer text grows
// to the left, past rect.left if it is too wide. With right 300 and height 110, "93.7" starts from
// 295 and gets left edges 75, 145, 215 and 245: digits are 50 wide, the point 10, the spacing 20.
std::vector<CSegmentDigits::Cell> CSegmentDigits::Layout(const std::wstring& text, const RECT& rect) {
  const Metrics m = MetricsOf(rect);
  const int wide = static_cast<int>(0.5 * m.H);
  const int narrow = static_cast<int>(0.1 * m.H);
  const int spacing = static_cast<int>(0.2 * m.H);
  std::vector<Cell> cells(text.size());
  int x = rect.right - kMargin;
  for (std::size_t i = text.size(); i-- > 0;) {
    const wchar_t c = text[i];
    const int width = (c == L'.' || c == L':') ? narrow : wide;
    x -= width;
    cells[i] = Cell{c, x, width};
    x -= spacing;
  }
  return cells;
}

// Each shape has six points so that the return type is the same; those with four corners repeat
// some. Facing ends of neighbouring segments slope in parallel, which keeps an even gap between
// them.
std::array<POINT, 6> CSegmentDigits::SegmentPolygon(Segment segment, int left, const RECT& rect) {
  const Metrics m = MetricsOf(rect);
  // Must equal the wide cell width in Layout, or the right-hand segments leave their cell.
  const int w = static_cast<int>(0.5 * m.H);
  const int x0 = left, x1 = left + w;
  const int y0 = rect.top + kMargin, y1 = y0 + m.H, ym = y0 + m.h;
  const int t = m.t, g = m.g, ht = std::max(t / 2, 1);
  switch (segment) {
    case kTop:
      return {{{x0 + g, y0},
               {x1 - g, y0},
               {x1 - g - t, y0 + t},
               {x1 - g - t, y0 + t},
               {x0 + g + t, y0 + t},
               {x0 + g + t, y0 + t}}};
    case kMiddle:
      // Points 0 and 3 are the left and right tips; the screen benchmark takes their midpoint as
      // its probe, so keep this order.
      return {{{x0 + g, ym},
               {x0 + g + t, ym - ht},
               {x1 - g - t, ym - ht},
               {x1 - g, ym},
               {x1 - g - t, ym + ht},
               {x0 + g + t, ym + ht}}};
    case kBottom:
      return {{{x0 + g, y1}, {x0 + g + t, y1 - t}, {x1 - g - t, y1 - t}, {x1 - g, y1}, {x1 - g, y1}, {x0 + g, y1}}};
    case kUpperLeft:
      return {{{x0, y0 + g}, {x0 + t, y0 + g + t}, {x0 + t, ym - g - ht}, {x0, ym - g}, {x0, ym - g}, {x0, y0 + g}}};
    case kUpperRight:
      return {{{x1, y0 + g}, {x1 - t, y0 + g + t}, {x1 - t, ym - g - ht}, {x1, ym - g}, {x1, ym - g}, {x1, y0 + g}}};
    case kLowerLeft:
      return {{{x0, ym + g}, {x0 + t, ym + g + ht}, {x0 + t, y1 - g - t}, {x0, y1 - g}, {x0, y1 - g}, {x0, ym + g}}};
    case kLowerRight:
    default:
      return {{{x1, ym + g}, {x1 - t, ym + g + ht}, {x1 - t, y1 - g - t}, {x1, y1 - g}, {x1, y1 - g}, {x1, ym + g}}};
  }
}

void CSegmentDigits::Draw(CDC& dc, const RECT& rect) const {
  const Metrics m = MetricsOf(rect);
  if (m.H <= 0) return;
  CBrush brush;
  brush.CreateSolidBrush(m_crText);
  CPen pen;
  // Polygon outlines with the pen and fills with the brush, so both need the text colour.
  pen.CreatePen(PS_SOLID, 1, m_crText);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CPen* oldPen = dc.SelectObject(&pen);
  // A polygon with its outline covers t + 1 pixels across a stroke, and the dots match that.
  const int dot = m.t + 1;
  for (const Cell& cell : Layout(m_strText, rect)) {
    const int y0 = rect.top + kMargin;
    if (cell.c == L'.') {
      dc.FillSolidRect(cell.left, y0 + m.H - dot, dot, dot, m_crText);
      continue;
    }
    if (cell.c == L':') {
      // The colon's dots are centred at a quarter and three quarters of the height.
      dc.FillSolidRect(cell.left, y0 + m.H / 4 - dot / 2, dot, dot, m_crText);
      dc.FillSolidRect(cell.left, y0 + 3 * m.H / 4 - dot / 2, dot, dot, m_crText);
      continue;
    }
    const unsigned lit = SegmentsOf(cell.c);
    for (int s = 0; s < kSegments; ++s) {
      if (!(lit & (1u << s))) continue;
      const auto polygon = SegmentPolygon(static_cast<Segment>(s), cell.left, rect);
      dc.Polygon(polygon.data(), static_cast<int>(polygon.size()));
    }
  }
  // The old objects go back before the local brush and pen are destroyed, which must not happen
  // while they are selected.
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}
