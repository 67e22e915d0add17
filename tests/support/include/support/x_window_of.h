// Finds, from any X client, the X window that shows one of our windows: the display backend marks
// each top-level X window with its handle in the VEMO_HWND property. Include after Xlib.
#pragma once

#include <cstdint>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vemo::test {

inline Window XWindowOfHandle(Display* display, std::uintptr_t handle) {
  const Atom atom = XInternAtom(display, "VEMO_HWND", True);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!atom || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && static_cast<std::uintptr_t>(*reinterpret_cast<long*>(data)) == handle)
      found = children[i];
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace vemo::test
