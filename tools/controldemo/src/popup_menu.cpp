#include "popup_menu.h"

#include "layout.h"

namespace vemo::controldemo {

void BuildPopupMenu(CCoolMenu& menu, CWnd& owner) {
  menu.SetMenuWidth(kMenuWidth);
  menu.AddItem(kIdMenuFirst, L"A command");
  menu.AddItem(COOLMENU_SEPARATOR, nullptr);
  menu.AddItem(kIdMenuChecked, L"A checked row");
  menu.AddItem(kIdMenuDisabled, L"A disabled row");
  menu.SetCheck(kIdMenuChecked, TRUE);
  menu.Enable(kIdMenuDisabled, FALSE);
  // Rows must all be there before the window is made: it takes its height from them.
  menu.Init(kMenuAt.x, kMenuAt.y, &owner);
}

}  // namespace vemo::controldemo
