/*
 * Finds windows of other programs on the X display and drives them with key events, close
 * requests, mapping and raising. Find goes through the root's children from the top, lets ClientOf
 * step from a window manager's frame to the program's own window, and asks Matches about class and
 * title. Only the display, the root and the atoms are kept; everything else is asked of the server
 * at each call, since a foreign window can change or vanish at any time.
 */
#include "foreign_windows.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include <base/strings.h>

namespace vemo::win::x11 {
namespace {

// Client windows sit at most this deep below a window manager's frame.
constexpr int kFrameDepth = 4;

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

// A window that cannot be queried gives an empty list, the same as one without children.
std::vector<Window> ChildrenOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> out;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
    out.assign(children, children + count);  // bottom to top
  }
  if (children) XFree(children);
  return out;
}

KeySym KeysymOfChar(wchar_t ch) {
  switch (ch) {
    case L'\r': return XK_Return;
    case L'\b': return XK_BackSpace;
    case L'\t': return XK_Tab;
    case 0x1B: return XK_Escape;
    default: break;
  }
  // Control characters other than the four above have no key symbol, so they cannot be sent; this
  // includes a line feed.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return NoSymbol;
  if (ch < 0x100) return static_cast<KeySym>(ch);  // Latin-1 key symbols are the code points
  // Other characters use the Unicode range of key symbols, the code point plus 0x01000000: U+4E2D
  // becomes 0x01004E2D.
  return static_cast<KeySym>(0x01000000 | static_cast<unsigned>(ch));
}

}  // namespace

// Windows carrying own_marker are this program's, and Matches passes over them. The atoms are
// created if the server lacks them, so they can be compared without a check for None.
ForeignWindows::ForeignWindows(Display* display, Atom own_marker)
    : display_(display),
      root_(DefaultRootWindow(display)),
      ownMarker_(own_marker),
      wmState_(XInternAtom(display, "WM_STATE", False)),
      wmProtocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
      wmDeleteWindow_(XInternAtom(display, "WM_DELETE_WINDOW", False)),
      netWmName_(XInternAtom(display, "_NET_WM_NAME", False)),
      utf8String_(XInternAtom(display, "UTF8_STRING", False)) {}

bool ForeignWindows::HasProperty(Window window, Atom property) const {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // A read of length zero fetches no data but still reports the type, which stays 0 when the
  // window lacks the property.
  const bool found = XGetWindowProperty(display_, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                        &items, &after, &data) == Success &&
                     type != 0;
  if (data) XFree(data);
  return found;
}

// Under a reparenting window manager the program's window is a descendant of the frame, the one
// carrying WM_STATE; without one the top-level window is the program's own.
Window ForeignWindows::ClientOf(Window frame) const {
  if (HasProperty(frame, wmState_)) return frame;
  // Searches level by level, so the client nearest the frame wins over one nested deeper.
  std::vector<Window> level{frame};
  for (int depth = 0; depth < kFrameDepth && !level.empty(); ++depth) {
    std::vector<Window> next;
    for (const Window window : level) {
      for (const Window child : ChildrenOf(display_, window)) {
        if (HasProperty(child, wmState_)) return child;
        next.push_back(child);
      }
    }
    level = std::move(next);
  }
  return frame;
}

bool ForeignWindows::Matches(Window window, const wchar_t* class_name, const wchar_t* title) const {
  if (HasProperty(window, ownMarker_)) return false;
  if (class_name) {
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return false;
    // Either half of WM_CLASS may match, the instance name or the class name, each as a whole and
    // in any letter case.
    const bool match = (hint.res_name && EqualNoCase(Utf8ToWide(hint.res_name), class_name)) ||
                       (hint.res_class && EqualNoCase(Utf8ToWide(hint.res_class), class_name));
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (!match) return false;
  }
  if (!title) return true;
  std::string name;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4096 bytes of the title are read. With format 8 the
  // item count is the number of bytes. A window without a UTF-8 title falls back to the older
  // WM_NAME.
  if (XGetWindowProperty(display_, window, netWmName_, 0, 1024, False, utf8String_, &type, &format, &items, &after,
                         &data) == Success &&
      data && type == utf8String_ && format == 8) {
    name.assign(reinterpret_cast<const char*>(data), items);
  } else {
    XTextProperty text{};
    if (XGetWMName(display_, window, &text) && text.value) {
      char** list = nullptr;
      int count = 0;
      // A positive result is the number of characters that could not be converted; the list is
      // still usable then, and only negative values are errors.
      if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && list && count > 0) name = list[0];
      if (list) XFreeStringList(list);
      XFree(text.value);
    }
  }
  if (data) XFree(data);
  return EqualNoCase(Utf8ToWide(name), title);
}

Window ForeignWindows::Find(const wchar_t* class_name, const wchar_t* title) const {
  const std::vector<Window> frames = ChildrenOf(display_, root_);
  // Two passes, each from the topmost window down: a hidden window is returned only when no
  // viewable one matches.
  for (const bool mapped : {true, false}) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      XWindowAttributes attrs{};
      // Skips windows that vanished since the list was taken, and input-only ones, which show
      // nothing.
      if (!XGetWindowAttributes(display_, *it, &attrs) || attrs.c_class != InputOutput) continue;
      if ((attrs.map_state == IsViewable) != mapped) continue;
      const Window client = ClientOf(*it);
      if (Matches(client, class_name, title)) return client;
    }
  }
  return 0;
}

// Relies on an X error handler that returns. Asking about a window that is gone raises BadWindow,
// and Xlib's default handler would end the program instead of letting this give false.
bool ForeignWindows::Exists(Window window) const {
  XWindowAttributes attrs{};
  return window != 0 && XGetWindowAttributes(display_, window, &attrs) != 0;
}

// Viewable means that the window and all its ancestors are mapped, so a mapped client inside an
// unmapped frame counts as not visible.
bool ForeignWindows::IsVisible(Window window) const {
  XWindowAttributes attrs{};
  return window != 0 && XGetWindowAttributes(display_, window, &attrs) != 0 && attrs.map_state == IsViewable;
}

// Only queues the event; the callers flush once they have queued all they need. The server marks
// such events as sent by a client, and some programs ignore those, so true does not mean that the
// key had an effect.
bool ForeignWindows::SendKeyCode(Window window, unsigned keycode, unsigned state, bool down) const {
  XEvent event{};
  event.xkey.type = down ? KeyPress : KeyRelease;
  event.xkey.display = display_;
  event.xkey.window = window;
  event.xkey.root = root_;
  event.xkey.subwindow = 0;
  event.xkey.time = CurrentTime;
  event.xkey.state = state;
  event.xkey.keycode = keycode;
  event.xkey.same_screen = True;
  return XSendEvent(display_, window, False, down ? KeyPressMask : KeyReleaseMask, &event) != 0;
}

// Sends one half of a key stroke, so a caller needs a second call with down false to release the
// key.
bool ForeignWindows::SendKey(Window window, KeySym sym, bool down) const {
  if (sym == NoSymbol || !Exists(window)) return false;
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (!code || !SendKeyCode(window, code, 0, down)) return false;
  XFlush(display_);
  return true;
}

bool ForeignWindows::SendChar(Window window, wchar_t ch) const {
  const KeySym sym = KeysymOfChar(ch);
  if (sym == NoSymbol || !Exists(window)) return false;
  const KeyCode code = XKeysymToKeycode(display_, sym);
  // The current layout has no key for this character, so no event can carry it.
  if (!code) return false;
  // A character on the shifted level of its key needs Shift held to come out as itself.
  const unsigned state = XkbKeycodeToKeysym(display_, code, 0, 0) == sym ? 0u : static_cast<unsigned>(ShiftMask);
  // Shift travels only as a state bit in both events; no stroke of the Shift key itself is sent.
  if (!SendKeyCode(window, code, state, true) || !SendKeyCode(window, code, state, false)) return false;
  XFlush(display_);
  return true;
}

bool ForeignWindows::Close(Window window) const {
  Atom* protocols = nullptr;
  int count = 0;
  bool takes_delete = false;
  if (window && XGetWMProtocols(display_, window, &protocols, &count)) {
    for (int i = 0; i < count; ++i) takes_delete = takes_delete || protocols[i] == wmDeleteWindow_;
  }
  if (protocols) XFree(protocols);
  // A program that does not list WM_DELETE_WINDOW would not understand the request, so it is left
  // alone. True means that the request went out; the program may still ask its user or stay open.
  if (!takes_delete) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display_;
  event.xclient.window = window;
  event.xclient.message_type = wmProtocols_;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(wmDeleteWindow_);
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
  XFlush(display_);
  return sent;
}

bool ForeignWindows::Show(Window window, bool visible) const {
  if (!Exists(window)) return false;
  // Withdrawing also sends the root an unmap notice, which tells the window manager to let go of a
  // window that is already unmapped, such as an iconified one.
  if (visible)
    XMapWindow(display_, window);
  else
    XWithdrawWindow(display_, window, DefaultScreen(display_));
  XSync(display_, False);  // done when the call returns, as for our own windows
  return true;
}

// The window's ancestor right below the root: what stacks among the other top-level windows.
Window ForeignWindows::FrameOf(Window window) const {
  // Five rounds match the search depth of ClientOf: from a client four levels below its frame, the
  // fifth round looks at the frame itself and finds the root as its parent.
  for (int depth = 0; depth <= kFrameDepth; ++depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
  return window;
}

bool ForeignWindows::Raise(Window window) const {
  const Window frame = FrameOf(window);
  if (!frame) return false;
  XMapWindow(display_, window);
  // The client is mapped but its frame is raised, as raising the client would only reorder it
  // among its siblings inside the frame.
  XRaiseWindow(display_, frame);
  XSync(display_, False);  // mapped before the focus is given to it
  // Focus on a window that is not viewable is a BadMatch error, and a window manager may map the
  // window later than this. It is then raised without the focus, and the result is still true.
  if (IsVisible(window)) XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
  return true;
}

}  // namespace vemo::win::x11
