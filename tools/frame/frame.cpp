// vemo-frame: the unit's screen as one fixed-size window on the desktop of $DISPLAY, for a nested X
// server to draw into (Xephyr -parent). It prints the window's id once the window is mapped, and the
// line "close" when the window manager asks to close the window; it then hides the window but keeps
// it until it is stopped (SIGTERM).
//
// The close request stops here instead of at the nested server: the server would end at once and
// take the display from under Manager's orderly exit. Nor may the window go before the server does:
// the server ends when it cannot draw into it. The start script reads "close", lets Manager finish
// on the still running server, then stops the server and only then this program.
//
//   vemo-frame [--title TITLE] [--size WxH]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Gives the keyboard to the nested server's window, so keys reach it wherever the pointer is.
void FocusChild(Display* display, Window frame) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, frame, &root, &parent, &children, &count) && count > 0) {
    XSetInputFocus(display, children[count - 1], RevertToParent, CurrentTime);
  }
  if (children) XFree(children);
}

// A focus change on a window that went away in the meantime is no fault of ours.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  std::string title = "Vemo";
  unsigned width = 800, height = 480;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
      title = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
               std::sscanf(argv[++i], "%ux%u", &width, &height) == 2 && width > 0 && height > 0) {
    } else {
      std::fprintf(stderr, "usage: vemo-frame [--title TITLE] [--size WxH]\n");
      return 2;
    }
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "vemo-frame: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXError);
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.event_mask = StructureNotifyMask | SubstructureNotifyMask | FocusChangeMask;
  const Window frame = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);

  XStoreName(display, frame, title.c_str());
  XChangeProperty(display, frame, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  XClassHint classHint{const_cast<char*>("vemo"), const_cast<char*>("Vemo")};
  XSetClassHint(display, frame, &classHint);
  // The unit's screen has one size: the window manager may move the window but not resize it.
  XSizeHints* size = XAllocSizeHints();
  size->flags = PMinSize | PMaxSize;
  size->min_width = size->max_width = static_cast<int>(width);
  size->min_height = size->max_height = static_cast<int>(height);
  XSetWMNormalHints(display, frame, size);
  XFree(size);
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint;
  hints->input = True;
  XSetWMHints(display, frame, hints);
  XFree(hints);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  XSetWMProtocols(display, frame, &deleteWindow, 1);

  XMapWindow(display, frame);
  bool announced = false;
  bool focused = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapNotify:
        if (event.xmap.window == frame && !announced) {
          std::printf("%lu\n", static_cast<unsigned long>(frame));
          std::fflush(stdout);
          announced = true;
        } else if (event.xmap.window != frame && focused) {
          FocusChild(display, frame);
        }
        break;
      case FocusIn:
        if (event.xfocus.window == frame && event.xfocus.detail != NotifyInferior) {
          focused = true;
          FocusChild(display, frame);
        }
        break;
      case FocusOut:
        if (event.xfocus.window == frame && event.xfocus.detail != NotifyInferior) focused = false;
        break;
      case ClientMessage:
        if (event.xclient.message_type == protocols && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
          XUnmapWindow(display, frame);
          XFlush(display);
          std::printf("close\n");
          std::fflush(stdout);
        }
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == frame) {
          XCloseDisplay(display);
          return 0;
        }
        break;
      default: break;
    }
  }
}
