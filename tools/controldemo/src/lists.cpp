/*
 * Creates the list box, combo box and icon view, then fills them and selects a row in each. The
 * windows and the image list come first, so a failure returns before any row is added.
 */
#include "lists.h"

#include <skins/vemo_skins.h>

#include "layout.h"

namespace vemo::controldemo {

bool Lists::FillImages() {
  if (!images_.Create(kListIconSize, kListIconSize, ILC_COLOR32 | ILC_MASK, 3, 1)) return false;
  // A picture the skin lacks is passed over without failing. Each loaded bitmap is released when
  // icon goes out of scope at the end of its pass.
  for (const wchar_t* name : kListIcons) {
    CBitmap icon;
    // The list keeps its own copy of each picture.
    if (icon.Attach(CVemoSkins::LoadBitmapW(name, 0))) images_.Add(&icon, kListIconKey);
  }
  return true;
}

bool Lists::Create(CWnd& parent) {
  // The combo box's height includes its drop-down list: the closed box ends at 394, the rectangle
  // at 554.
  if (!listBox_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, kListBox.Rect(), &parent, kIdListBox) ||
      !combo_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                     RECT{kCombo.left, kCombo.top, kCombo.right, kCombo.bottom + kComboDropHeight}, &parent,
                     kIdCombo) ||
      !listView_.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SHOWSELALWAYS, kListView.Rect(), &parent, kIdListView) ||
      !FillImages()) {
    return false;
  }
  for (const wchar_t* row : kListBoxRows) listBox_.AddString(row);
  listBox_.SetCurSel(kListBoxSelected);
  for (const wchar_t* row : kComboRows) combo_.AddString(row);
  combo_.SetCurSel(0);

  listView_.SetImageList(&images_, LVSIL_NORMAL);
  listView_.SetBkColor(CVemoSkins::GetSkinInfo()->crSetupListBk);
  // i serves as both row position and image index, so labels and icons must keep the same order.
  for (int i = 0; i < static_cast<int>(std::size(kListIcons)); ++i) listView_.InsertItem(i, kListViewLabels[i], i);
  listView_.SetItemState(kListViewSelected, LVIS_SELECTED, LVIS_SELECTED);
  return true;
}

}  // namespace vemo::controldemo
