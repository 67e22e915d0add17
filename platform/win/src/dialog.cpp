// The dialog manager's keyboard interface.
#include <algorithm>
#include <vector>

#include <win/dialog.h>
#include <win/queue.h>
#include <win/window.h>

namespace {

// The dialog's direct children from the top of the z-order down: the order controls were laid out.
std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> out;
  // The cap ends the walk even if the sibling chain never does.
  for (HWND child = GetWindow(dialog, GW_CHILD); child && out.size() < 4096; child = GetWindow(child, GW_HWNDNEXT)) {
    out.push_back(child);
  }
  return out;
}

bool Style(HWND hwnd, DWORD bits) { return (static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & bits) != 0; }

bool Reachable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

// The dialog's direct child that holds control (control itself, or its ancestor).
HWND ControlOf(HWND dialog, HWND control) {
  // Climbs from an inner window, such as the edit field inside a combo box, until the parent is
  // the dialog. A window without WS_CHILD ends the climb, because GetParent may give its owner
  // instead of a parent.
  for (int depth = 0; control && depth < 64; ++depth) {
    HWND parent = GetParent(control);
    if (parent == dialog) return control;
    if (!Style(control, WS_CHILD)) return nullptr;
    control = parent;
  }
  return nullptr;
}

// Walks from the entry at start in the given direction (wrapping) for the first entry accepted.
template <typename Accept>
HWND Walk(const std::vector<HWND>& list, std::ptrdiff_t start, bool previous, Accept accept) {
  const auto n = static_cast<std::ptrdiff_t>(list.size());
  // Step n comes back to start itself, so a lone acceptable entry is its own successor. The added
  // n keeps the index from going negative: with n = 4, start = 0 and previous set, step 1 gives
  // (-1 % 4 + 4) % 4 = 3, the last entry.
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    const std::ptrdiff_t i = ((start + (previous ? -step : step)) % n + n) % n;
    if (accept(list[static_cast<std::size_t>(i)])) return list[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

// A null control still sends the command, with a zero lParam, so Escape reaches a dialog that has
// no IDCANCEL button.
void SendCommand(HWND dialog, int id, HWND control) {
  if (control && !IsWindowEnabled(control)) return;  // a disabled button does not act
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void MoveFocus(HWND target) {
  if (!target) return;
  SetFocus(target);
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const auto list = Controls(dialog);
  if (list.empty()) return nullptr;
  const auto accept = [](HWND hwnd) { return Style(hwnd, WS_TABSTOP) && Reachable(hwnd); };
  // ControlOf gives null for a control outside the dialog. That matches no entry, and the search
  // starts from an end of the list.
  const auto at = std::find(list.begin(), list.end(), ControlOf(dialog, control));
  if (at != list.end()) return Walk(list, at - list.begin(), previous, accept);
  // Without a current control: the first (or last) tab stop.
  if (previous) {
    const auto it = std::find_if(list.rbegin(), list.rend(), accept);
    return it != list.rend() ? *it : nullptr;
  }
  const auto it = std::find_if(list.begin(), list.end(), accept);
  return it != list.end() ? *it : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const auto list = Controls(dialog);
  const HWND own = ControlOf(dialog, control);
  const auto at = std::find(list.begin(), list.end(), own);
  if (at == list.end()) return nullptr;
  // The group: back to its WS_GROUP head, forward to the next head.
  auto first = at;
  while (first != list.begin() && !Style(*first, WS_GROUP)) --first;
  // Starts one past the control, so that a control which is itself a head does not end its own
  // group. With heads at 0 and 3 and the control at 1, the group is 0 to 2, and going forward from
  // 2 wraps to 0.
  auto last = at + 1;
  while (last != list.end() && !Style(*last, WS_GROUP)) ++last;
  const std::vector<HWND> group(first, last);
  const HWND next = Walk(group, at - first, previous, Reachable);
  // With nothing reachable in the group, the focus stays where it was.
  return next ? next : own;
}

// TRUE means the message is used up, either as a dialog key or by the dispatch at the end, so the
// caller must not dispatch it again.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !msg->hwnd) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR;
  // The control that gets the key is asked first which keys it wants for itself; the answer
  // decides each case below.
  const UINT code =
      key ? static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))) : 0;
  if (key && !(code & DLGC_WANTALLKEYS)) {
    const UINT vk = static_cast<UINT>(msg->wParam);
    if (msg->message == WM_KEYDOWN) {
      switch (vk) {
        case VK_TAB:
          // Leaving the switch here hands the key to the control through the ordinary dispatch
          // below.
          if (code & DLGC_WANTTAB) break;
          MoveFocus(GetNextDlgTabItem(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0));
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          MoveFocus(GetNextDlgGroupItem(dialog, GetFocus(), vk == VK_LEFT || vk == VK_UP));
          return TRUE;
        case VK_RETURN: {
          const HWND focus = GetFocus();
          // A focused push button takes Enter ahead of the dialog's default button.
          if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && focus && IsChild(dialog, focus)) {
            SendCommand(dialog, GetDlgCtrlID(focus), focus);
            return TRUE;
          }
          // The high word tells whether the low word holds a default id; without one, Enter acts
          // as IDOK.
          const auto def = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
          const int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
          SendCommand(dialog, id, GetDlgItem(dialog, id));
          return TRUE;
        }
        case VK_ESCAPE: SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return TRUE;
        default: break;
      }
    } else if (!(code & DLGC_WANTCHARS)) {
      // The characters of keys the dialog acted on go nowhere.
      if ((vk == L'\t' && !(code & DLGC_WANTTAB)) || vk == L'\r' || vk == 0x1B) return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
