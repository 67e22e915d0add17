// The skinned slider of the demo screen: the skin's thumb over the groove in the screen's picture.
#pragma once

#include <gui/cool_slider.h>

namespace vemo::controldemo {

// Makes the slider on parent with its background from `background` and puts the thumb at its
// place; false when the window could not be made.
bool CreateSlider(CCoolSlider& slider, CWnd& parent, CDC* background);

}  // namespace vemo::controldemo
