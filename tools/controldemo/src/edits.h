// The platform's edit control in its forms: Latin text, Hebrew aligned right, Chinese, and a
// multi-line block that wraps.
#pragma once

#include <mfc/edit.h>

namespace vemo::controldemo {

class Edits {
 public:
  bool Create(CWnd& parent);

 private:
  CEdit latin_;
  CEdit hebrew_;
  CEdit chinese_;
  CEdit multi_;
};

}  // namespace vemo::controldemo
