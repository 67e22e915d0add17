// Top-level windows of other programs on the X display: found by class and title, sent keys and
// asked to close, shown, hidden and raised. The caller serialises use of the display.
#pragma once

#include <X11/Xlib.h>

#include <base/wintypes.h>

namespace vemo::win::x11 {

class ForeignWindows {
 public:
  // own_marker: the property our own windows carry; they are never taken for another program's.
  ForeignWindows(Display* display, Atom own_marker);

  // The topmost matching client window (mapped ones before unmapped ones); a null name matches
  // any. Class matches either part of WM_CLASS; title is _NET_WM_NAME, else WM_NAME. 0: none.
  Window Find(const wchar_t* class_name, const wchar_t* title) const;
  bool Exists(Window window) const;
  bool IsVisible(Window window) const;
  bool SendKey(Window window, KeySym sym, bool down) const;
  bool SendChar(Window window, wchar_t ch) const;
  // Only the polite way: WM_DELETE_WINDOW, false when the window does not take it.
  bool Close(Window window) const;
  bool Show(Window window, bool visible) const;
  bool Raise(Window window) const;

 private:
  Window ClientOf(Window frame) const;
  bool HasProperty(Window window, Atom property) const;
  bool Matches(Window window, const wchar_t* class_name, const wchar_t* title) const;
  bool SendKeyCode(Window window, unsigned keycode, unsigned state, bool down) const;
  Window FrameOf(Window window) const;

  Display* display_;
  Window root_;
  Atom ownMarker_;
  Atom wmState_;
  Atom wmProtocols_;
  Atom wmDeleteWindow_;
  Atom netWmName_;
  Atom utf8String_;
};

}  // namespace vemo::win::x11
