#include "background.h"

#include "layout.h"

namespace vemo::controldemo {

void DrawBackground(CDC& dc) {
  dc.FillSolidRect(0, 0, kScreenWidth, kScreenHeight, kBackground);
  // Black text on the standard controls needs a light ground; the dark screen stays for the
  // skinned controls, which are made for it.
  const RECT panel = kStandardPanel.Rect();
  dc.FillSolidRect(&panel, kPanel);

  // The slider draws its thumb over the screen's picture, so the groove it slides in lies here.
  dc.FillSolidRect(kSlider.left, (kSlider.top + kSlider.bottom) / 2 - 2, kSlider.Width(), 4, kSliderGroove);

  CFont font;
  font.CreateFont(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTitleText);
  RECT title = kTitleBand.Rect();
  dc.DrawText(kTitle, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}

}  // namespace vemo::controldemo
