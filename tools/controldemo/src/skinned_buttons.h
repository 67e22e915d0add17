// The skinned buttons of the demo screen: a plain face with its caption over the image, a glyph
// with its own pressed image, and the two buttons that open the pop-up menu and the framed dialog.
#pragma once

#include <gui/cool_button.h>

namespace vemo::controldemo {

class SkinnedButtons {
 public:
  // Makes the buttons on parent; their background comes from `background`, the screen's picture
  // in the parent's client coordinates. False when one could not be made.
  bool Create(CWnd& parent, CDC* background);

 private:
  CFont captionFont_;
  CCoolButton text_;
  CCoolButton play_;
  CCoolButton menu_;
  CCoolButton dialog_;
};

}  // namespace vemo::controldemo
