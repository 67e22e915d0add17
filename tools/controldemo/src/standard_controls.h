// The platform's own controls on the demo screen: a push button, check boxes and radio buttons in
// both states, a static text and the group box around them.
#pragma once

#include <mfc/button.h>
#include <mfc/static.h>

namespace vemo::controldemo {

class StandardControls {
 public:
  // Makes the controls as children of parent; false when one could not be made.
  bool Create(CWnd& parent);

 private:
  CButton push_;
  CButton checkOn_;
  CButton checkOff_;
  CButton radioOn_;
  CButton radioOff_;
  CStatic static_;
  CButton group_;
};

}  // namespace vemo::controldemo
