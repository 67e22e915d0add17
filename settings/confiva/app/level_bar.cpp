/*
 * Draws a level as separate segments or, when the steps would be too thin, as one continuous
 * column. Pitch decides between the two: it divides the height less the margin by the maximum, and
 * Draw picks the form from it on each call. The geometry methods work in page coordinates and draw
 * nothing themselves.
 */
#include "level_bar.h"

#include <gdi/gdi.h>
#include <skins/vemo_skins.h>

#include <algorithm>
#include <cstdint>

// Rounds down, so leftover pixels stay empty at the top. A bar 216 high has 210 to divide: a
// maximum of 20 gives pitch 10, 42 gives 5 and is still segmented, 43 gives 4 and becomes a gauge.
int CLevelBar::Pitch() const {
  if (maximum_ < 1) return 0;
  return static_cast<int>(static_cast<double>(rect_.Height() - kMargin) / maximum_);
}

bool CLevelBar::Segmented() const { return Pitch() >= kMinSegmentPitch; }

CRect CLevelBar::SegmentRect(int i) const {
  const int pitch = Pitch();
  if (pitch < 1) return {};
  const int bottom = rect_.Height() - kMargin - i * pitch;
  // With height 216 and pitch 10, segment 0 spans y 202 to 210 and segment 1 spans 192 to 200,
  // leaving a gap of two.
  return CRect(rect_.left + kMargin, rect_.top + bottom - pitch + 2, rect_.right - kMargin, rect_.top + bottom);
}

// The column spans what the segments of an evenly divided bar would: from 2 px below the top to
// the margin above the bottom.
CRect CLevelBar::GaugeRect() const {
  return CRect(rect_.left + kMargin, rect_.top + 2, rect_.right - kMargin, rect_.bottom - kMargin);
}

CRect CLevelBar::GaugeFillRect() const {
  CRect inside = GaugeRect();
  inside.DeflateRect(1, 1);
  if (maximum_ < 1 || inside.Height() <= 0) return CRect(inside.left, inside.bottom, inside.right, inside.bottom);
  // The clamp keeps the fill inside the frame, and 64 bits keep the product below from
  // overflowing.
  const std::int64_t value = std::clamp<std::int64_t>(value_, 0, maximum_);
  const int filled = static_cast<int>(value * inside.Height() / maximum_);
  return CRect(inside.left, inside.bottom - filled, inside.right, inside.bottom);
}

void CLevelBar::Draw(CDC& dc) const {
  if (maximum_ < 1) return;
  const COLORREF light = CVemoSkins::GetScaleColor(colour_, 1.5f);
  const COLORREF dark = CVemoSkins::GetScaleColor(colour_, 0.5f);
  const COLORREF mark = CVemoSkins::GetReserveColor(light);
  if (Segmented()) {
    DrawSegments(dc, light, dark, mark);
  } else {
    DrawGauge(dc, light, dark, mark);
  }
}

void CLevelBar::DrawSegments(CDC& dc, COLORREF light, COLORREF dark, COLORREF mark) const {
  for (int i = 0; i < maximum_; ++i) {
    CRect segment = SegmentRect(i);
    // For a maximum of 20 this is index 10, the eleventh from the bottom. Its extra frame uses one
    // pixel of the gap on each side.
    if (i == maximum_ / 2) {
      CRect outer = segment;
      outer.InflateRect(1, 1);
      dc.Draw3dRect(&outer, mark, mark);
    }
    dc.Draw3dRect(&segment, light, dark);
    if (i < value_) {
      segment.DeflateRect(1, 1);
      dc.FillSolidRect(&segment, colour_);
    }
  }
}

void CLevelBar::DrawGauge(CDC& dc, COLORREF light, COLORREF dark, COLORREF mark) const {
  const CRect column = GaugeRect();
  dc.Draw3dRect(&column, light, dark);
  const CRect fill = GaugeFillRect();
  if (!fill.IsRectEmpty()) dc.FillSolidRect(&fill, colour_);
  // The middle step's height, marked in the margins on both sides of the column.
  CRect inside = column;
  inside.DeflateRect(1, 1);
  const int middle =
      inside.bottom - static_cast<int>(static_cast<std::int64_t>(maximum_ / 2) * inside.Height() / maximum_) - 1;
  dc.FillSolidRect(rect_.left + 1, middle - 1, kMargin - 2, 3, mark);
  dc.FillSolidRect(column.right + 1, middle - 1, kMargin - 2, 3, mark);
}
