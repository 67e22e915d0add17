/*
 * Registers the window classes of the eight standard controls and gives the controls two ways to
 * call their parent. Registration runs while the library loads, through the initializer of a
 * constant, and may be repeated because a class already bound to the same procedure counts as
 * success. Both parent calls use SendMessage, so the parent's handler has finished before the
 * control goes on.
 */
#include <controls/controls.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"

namespace vemo::controls {

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

namespace {

// True when the name ends up bound to proc. A name already taken by another procedure is left as
// it is and reported as false.
bool Register(LPCWSTR name, WNDPROC proc, int extra_bytes) {
  WNDCLASS existing{};
  if (GetClassInfo(nullptr, name, &existing)) return existing.lpfnWndProc == proc;
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = extra_bytes;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

// Loading the library makes the classes available, as they are on the platform.
[[maybe_unused]] const bool registered_at_load = RegisterStandardControls();

}  // namespace

bool RegisterStandardControls() {
  // Each result goes into its own variable before they are combined; calling Register inside the
  // && chain would skip the remaining classes after the first failure.
  const bool button = Register(WC_BUTTON, ButtonProc, kStateBytes);
  const bool text = Register(WC_STATIC, StaticProc, kStateBytes);
  const bool progress = Register(PROGRESS_CLASS, ProgressProc, kStateBytes);
  const bool scroll_bar = Register(WC_SCROLLBAR, ScrollBarProc, kStateBytes);
  const bool list_view = Register(WC_LISTVIEW, ListViewProc, kStateBytes);
  const bool list_box = Register(WC_LISTBOX, ListBoxProc, kStateBytes);
  const bool combo_box = Register(WC_COMBOBOX, ComboBoxProc, kStateBytes);
  const bool edit = Register(WC_EDIT, EditProc, kStateBytes);
  return button && text && progress && scroll_bar && list_view && list_box && combo_box && edit;
}

// The parent gets the control's DC and can set text colours on it before it answers with a brush.
// Null when there is no parent.
HBRUSH ParentBrush(HWND hwnd, UINT msg, HDC hdc) {
  const HWND parent = GetParent(hwnd);
  if (!parent) return nullptr;
  return reinterpret_cast<HBRUSH>(
      SendMessage(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
}

// Packs WM_COMMAND as the platform does: the control's ID in the low word, the code in the high
// word and the window in lparam. The ID is cut to 16 bits.
void NotifyParent(HWND hwnd, WORD code) {
  const HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
              reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace vemo::controls
