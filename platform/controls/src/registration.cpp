#include <controls/controls.h>
#include <win/queue.h>
#include <win/window.h>

#include "control_state.h"

namespace vemo::controls {

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

namespace {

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
  const bool button = Register(WC_BUTTON, ButtonProc, kStateBytes);
  const bool text = Register(WC_STATIC, StaticProc, 0);
  const bool edit = Register(WC_EDIT, EditProc, kStateBytes);
  return button && text && edit;
}

HBRUSH ParentBrush(HWND hwnd, UINT msg, HDC hdc) {
  const HWND parent = GetParent(hwnd);
  if (!parent) return nullptr;
  return reinterpret_cast<HBRUSH>(
      SendMessage(parent, msg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
}

void NotifyParent(HWND hwnd, WORD code) {
  const HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
              reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace vemo::controls
