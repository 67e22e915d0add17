// The platform's list controls: a list box, a drop-down combo box and a list view of skin icons
// from an image list.
#pragma once

#include <mfc/combobox.h>
#include <mfc/imagelist.h>
#include <mfc/listbox.h>
#include <mfc/listctrl.h>

namespace vemo::controldemo {

class Lists {
 public:
  bool Create(CWnd& parent);

 private:
  bool FillImages();

  CImageList images_;
  CListBox listBox_;
  CComboBox combo_;
  CListCtrl listView_;
};

}  // namespace vemo::controldemo
