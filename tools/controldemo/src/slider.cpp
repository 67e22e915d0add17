#include "slider.h"

#include <skins/vemo_skins.h>

#include "layout.h"

namespace vemo::controldemo {

bool CreateSlider(CCoolSlider& slider, CWnd& parent, CDC* background) {
  if (!slider.Create(L"", WS_CHILD | WS_VISIBLE, kSlider.Rect(), &parent, kIdSlider)) return false;
  slider.SetBkDC(background);
  slider.SetRange(kSliderRange);
  // The thumb measures its travel against the window, which has its final size by now.
  slider.LoadBitmapW(CVemoSkins::LoadBitmapW(kSliderThumb, 0), kSliderThumbKey);
  slider.SetPos(kSliderPos);
  return true;
}

}  // namespace vemo::controldemo
