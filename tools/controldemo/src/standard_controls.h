// The platform's own controls on the demo screen: a push button, check boxes and radio buttons in
// both states, a static text and the group box around them.
#pragma once

#include <mfc/wnd.h>

namespace vemo::controldemo {

class StandardControls {
 public:
  // Makes the controls as children of parent; false when one could not be made.
  bool Create(CWnd& parent);

 private:
  CWnd push_;
  CWnd check_on_;
  CWnd check_off_;
  CWnd radio_on_;
  CWnd radio_off_;
  CWnd static_;
  CWnd group_;
};

}  // namespace vemo::controldemo
