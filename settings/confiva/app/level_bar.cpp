#include "level_bar.h"

#include <gdi/gdi.h>
#include <skins/vemo_skins.h>

CRect CLevelBar::SegmentRect(int i) const {
  if (maximum_ < 1) return {};
  const int height = rect_.Height();
  const int pitch = static_cast<int>(static_cast<double>(height - kMargin) / maximum_);
  const int bottom = height - kMargin - i * pitch;
  return CRect(rect_.left + kMargin, rect_.top + bottom - pitch + 2, rect_.right - kMargin, rect_.top + bottom);
}

void CLevelBar::Draw(CDC& dc) const {
  if (maximum_ < 1) return;
  const COLORREF light = CVemoSkins::GetScaleColor(colour_, 1.5f);
  const COLORREF dark = CVemoSkins::GetScaleColor(colour_, 0.5f);
  for (int i = 0; i < maximum_; ++i) {
    CRect segment = SegmentRect(i);
    if (i == maximum_ / 2) {
      CRect outer = segment;
      outer.InflateRect(1, 1);
      const COLORREF mark = CVemoSkins::GetReserveColor(light);
      dc.Draw3dRect(&outer, mark, mark);
    }
    dc.Draw3dRect(&segment, light, dark);
    if (i < value_) {
      segment.DeflateRect(1, 1);
      dc.FillSolidRect(&segment, colour_);
    }
  }
}
