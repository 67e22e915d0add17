/*
 * Routes injected mouse and key events to the window that should receive them and posts them to
 * its owner's queue as input. The mouse goes to the capture window or the one under the pointer,
 * and a left press may first change the foreground. A key goes to a matching hot key, else to the
 * focus inside the foreground window, else to the foreground window itself.
 */
#include <unistd.h>

#include <win/input.h>
#include <win/window.h>

#include "process_id.h"
#include "registry.h"
#include "window_internal.h"

namespace vemo::win {

bool InjectMouse(UINT msg, POINT screen_point, WPARAM key_state) {
  HWND target = GetCapture();
  if (!target) {
    target = WindowFromPoint(screen_point);
    // A disabled window takes no input, and neither do its children (a dialog's owner while
    // the dialog runs modally).
    for (HWND w = target; w; w = (GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
      if (!IsWindowEnabled(w)) return false;
    }
    if (!target) return false;
  }
  if (msg == WM_LBUTTONDOWN) {
    // A window that never takes activation (an on-screen keyboard) leaves the foreground alone.
    const HWND top = HwndOf(TopLevelOf(NumberOf(target)));
    // Activation is a matter of the top-level window, so its style is tested, not that of the
    // child hit.
    const bool activates = !(GetWindowLongPtr(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    if (activates && top != GetForegroundWindow()) SetForegroundWindow(top);
  }
  POINT client = screen_point;
  ScreenToClient(target, &client);
  // Each coordinate keeps its low 16 bits: client point (10, -5) becomes 0xFFFB000A, so a receiver
  // has to sign-extend both halves.
  return PostInputMessage(target, msg, key_state, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
}

bool InjectKey(UINT msg, UINT vk, LPARAM key_data) {
  HandleNumber hotkey_window = 0;
  int hotkey_id = 0;
  UINT hotkey_modifiers = 0;
  HandleNumber target = 0;
  {
    Registry::Lock lock(TheRegistry());
    const bool up = msg == WM_KEYUP || msg == WM_SYSKEYUP;
    for (const auto& hotkey : lock.data().hotkeys) {
      if (hotkey.vk != vk || !ProcessAlive(hotkey.pid)) continue;
      // A MOD_KEYUP hot key matches only releases, any other only presses. The first match in the
      // list wins.
      if (((hotkey.modifiers & MOD_KEYUP) != 0) != up) continue;
      hotkey_window = hotkey.hwnd;
      hotkey_id = hotkey.id;
      hotkey_modifiers = hotkey.modifiers;
      break;
    }
    // A foreground handle whose window has gone counts as none.
    const HandleNumber foreground = lock.Find(lock.data().foreground) ? lock.data().foreground : 0;
    target = foreground;
    const HandleNumber focus = lock.data().focus;
    if (focus && lock.Find(focus) && foreground) {
      // The focus counts only inside the foreground window.
      const WindowRecord* record = lock.Find(focus);
      // Climbs from the focus through its parents; unless it meets the foreground window, the key
      // stays with the latter.
      for (int depth = 0; record && depth < 64; ++depth) {
        if (record->handle == foreground) {
          target = focus;
          break;
        }
        if (!lock.IsChild(*record)) break;
        record = lock.Find(record->parent);
      }
    }
  }
  if (hotkey_id || hotkey_window) {
    return PostInputMessage(HwndOf(hotkey_window), WM_HOTKEY, static_cast<WPARAM>(hotkey_id),
                            MAKELPARAM(static_cast<WORD>(hotkey_modifiers & ~MOD_KEYUP), static_cast<WORD>(vk)));
  }
  return target && PostInputMessage(HwndOf(target), msg, vk, key_data);
}

}  // namespace vemo::win
