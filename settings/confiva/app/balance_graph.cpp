/*
 * Draws the skin's picture, a thin cross at the middle of both scales and a thicker cross with a
 * dot at the current balance and fade. Values are scaled to a field of 160 by 190 pixels that
 * starts 5 pixels inside rect_.
 */
#include "balance_graph.h"

#include <gdi/gdi.h>
#include <mfc/gdiobj.h>
#include <skins/vemo_skins.h>

namespace {

constexpr int kInset = 5;
constexpr double kSpanX = 160.0;
constexpr double kSpanY = 190.0;

}  // namespace

void CBalanceGraph::LoadSkin(CDC* compatible) {
  // Releasing first means that a skin without this bitmap leaves no old picture behind.
  picture_.Release();
  if (HBITMAP bitmap = CVemoSkins::LoadBitmapW(L"Audio_Settings", 0)) {
    picture_.Create(compatible);
    picture_.LoadBitmapW(bitmap);
  }
}

// With a maximum of 20 for both and values of 10, the centre lies 5 + 10 * 8 = 85 pixels from the
// left and 5 + 10 * 9.5 = 100 from the top. A maximum below 1 counts as 1 to avoid dividing by
// zero.
CPoint CBalanceGraph::MarkerCentre() const {
  const double xs = kSpanX / (balanceMax_ < 1 ? 1 : balanceMax_);
  const double ys = kSpanY / (fadeMax_ < 1 ? 1 : fadeMax_);
  return CPoint(rect_.left + kInset + static_cast<int>(balance_ * xs),
                rect_.top + kInset + static_cast<int>(fade_ * ys));
}

void CBalanceGraph::Draw(CDC& dc) {
  if (balanceMax_ < 1 || fadeMax_ < 1) return;
  const int w = rect_.Width();
  const int h = rect_.Height();
  if (picture_.GetWidth() > 0) {
    // Pixels in the key colour RGB(0xFF, 0x00, 0xFF) are left out, so the page shows through.
    dc.TransparentBlt(rect_.left, rect_.top, w, h, picture_.GetDC(), 0, 0, picture_.GetWidth(), picture_.GetHeight(),
                      RGB(0xFF, 0x00, 0xFF));
  }
  const double xs = kSpanX / balanceMax_;
  const double ys = kSpanY / fadeMax_;
  const int left = rect_.left + kInset;
  const int top = rect_.top + kInset;
  {
    CPen pen(PS_SOLID, 1, colour_);
    CPen* old = dc.SelectObject(&pen);
    // Integer division keeps the line on a whole step: a maximum of 15 gives step 7, where the
    // marker can cover it exactly.
    const int cx = left + static_cast<int>((balanceMax_ / 2) * xs);
    const int cy = top + static_cast<int>((fadeMax_ / 2) * ys);
    dc.MoveTo(cx, rect_.top + 5);
    dc.LineTo(cx, rect_.top + 195);
    dc.MoveTo(rect_.left + 5, cy);
    dc.LineTo(rect_.left + 165, cy);
    dc.SelectObject(old);
  }
  const COLORREF marker = CVemoSkins::GetScaleColor(CVemoSkins::GetReserveColor(colour_), 1.5f);
  const CPoint centre = MarkerCentre();
  CPen pen(PS_SOLID, 2, marker);
  CBrush brush(marker);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.MoveTo(centre.x, rect_.top + 5);
  dc.LineTo(centre.x, rect_.top + 195);
  dc.MoveTo(rect_.left + 5, centre.y);
  dc.LineTo(rect_.left + 165, centre.y);
  dc.Ellipse(centre.x - 5, centre.y - 5, centre.x + 5, centre.y + 5);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}
