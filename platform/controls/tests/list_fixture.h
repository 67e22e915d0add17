// List control tests: a parent that also records WM_NOTIFY, taps at screen points, and a fake
// message clock for telling double taps.
#pragma once

#include <memory>
#include <vector>

#include <sys/clock.h>

#include "controls_fixture.h"

namespace vemo::controls::testing {

struct Notice {
  UINT code = 0;
  int item = -1;
  UINT new_state = 0;
  UINT old_state = 0;
  POINT at{};
};

inline std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

inline LRESULT ListParentProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lparam);
    Notice notice{header->code};
    if (header->code == NM_CLICK || header->code == NM_DBLCLK) {
      const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(lparam);
      notice.item = activate->iItem;
      notice.at = activate->ptAction;
    } else if (header->code == LVN_ITEMCHANGED || header->code == LVN_BEGINDRAG) {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
      notice.item = change->iItem;
      notice.new_state = change->uNewState;
      notice.old_state = change->uOldState;
      notice.at = change->ptAction;
    }
    Notices().push_back(notice);
    return 0;
  }
  return ParentProc(hwnd, msg, wparam, lparam);
}

// A parent that records both commands (Log()) and notifications (Notices()).
inline HWND MakeListParent() { return MakeParentOf(L"ListTestParent", ListParentProc); }

inline std::vector<Notice> NoticesOf(UINT code) {
  std::vector<Notice> out;
  for (const Notice& n : Notices()) {
    if (n.code == code) out.push_back(n);
  }
  return out;
}

// The notification codes of WM_COMMAND from control id, in order.
inline std::vector<WORD> CommandCodes(int id) {
  std::vector<WORD> out;
  for (WPARAM w : Log().commands) {
    if (LOWORD(w) == id) out.push_back(HIWORD(w));
  }
  return out;
}

inline void ClearLogs() {
  Notices().clear();
  Log().commands.clear();
  Log().senders.clear();
}

// A tap (press and release) at a point of the parent's client area.
inline void Tap(int x, int y) {
  Mouse(WM_LBUTTONDOWN, x, y);
  Mouse(WM_LBUTTONUP, x, y);
}

inline void TapScreen(POINT p) {
  win::InjectMouse(WM_LBUTTONDOWN, p, MK_LBUTTON);
  Pump();
  win::InjectMouse(WM_LBUTTONUP, p, 0);
  Pump();
}

// The centre of a rectangle of a control's client area, in the parent's client coordinates.
inline POINT CentreInParent(HWND control, const RECT& r) {
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(control, &p);
  return POINT{p.x - kParentX, p.y - kParentY};
}

// The message clock of the child, on a fake clock the test moves by hand.
inline FakeClock& UseFakeClock() {
  static FakeClock clock;
  win::UseMessageClock(&clock);
  return clock;
}

}  // namespace vemo::controls::testing
