// The state of one list view and its geometry: where each item, its icon and its label lie, in
// client coordinates (the scroll position already taken off).
#pragma once

#include <string>
#include <vector>

#include <controls/listview.h>

#include "scroll_bar.h"

namespace vemo::controls {

struct ListItem {
  std::wstring text;
  int image = -1;
  LPARAM param = 0;
  UINT state = 0;
};

enum class Press { kNone, kItem, kEmpty, kBar };

struct ListViewState {
  std::vector<ListItem> items;
  HIMAGELIST normal = nullptr;
  HIMAGELIST small = nullptr;
  COLORREF background = RGB(255, 255, 255);
  COLORREF text = RGB(0, 0, 0);
  COLORREF text_background = CLR_NONE;
  HFONT font = nullptr;
  int line_height = 16;  // of the font, measured when it is set
  SIZE spacing{0, 0};    // 0: follows the icon size and the font
  ScrollBar scroll;
  bool focused = false;

  // The touch in progress.
  Press press = Press::kNone;
  int press_item = -1;
  POINT press_at{};  // content coordinates
  bool dragged = false;
  bool pending_single = false;  // a tap on a selected item of a multiple selection
  // The last tap, for telling a double tap.
  int last_tap_item = -1;
  DWORD last_tap_tick = 0;
  POINT last_tap_at{};
};

// Geometry.
SIZE IconSize(const ListViewState& state);
SIZE Spacing(HWND hwnd, const ListViewState& state);
// Lays the grid out for the window's size again and brings the scroll bar's range up to date.
void UpdateLayout(HWND hwnd, ListViewState& state);
RECT ItemBounds(HWND hwnd, const ListViewState& state, int index);
RECT ItemIcon(HWND hwnd, const ListViewState& state, int index);
RECT ItemLabel(HWND hwnd, const ListViewState& state, int index);
// The item under a client point and which part of it, or -1 with LVHT_NOWHERE.
int HitTest(HWND hwnd, const ListViewState& state, POINT point, UINT* flags);

void PaintListView(HWND hwnd, ListViewState& state);

}  // namespace vemo::controls
