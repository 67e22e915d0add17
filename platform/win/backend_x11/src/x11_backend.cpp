// The X11 display: every top-level window is an undecorated X window placed and stacked by the
// window registry itself (override-redirect, so no window manager is needed), input becomes
// messages, and window surfaces are presented through shared memory (MIT-SHM) where the server
// can reach ours, with XPutImage elsewhere. Windows of other programs on the display can be found,
// sent keys and asked to close.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <win/backend.h>
#include <win/input.h>
#include <win/window.h>
#include <win_x11/display.h>

#include "connection_watch.h"
#include "foreign_windows.h"
#include "keymap.h"
#include "shm_image.h"

namespace vemo::win {
namespace {

// X errors (a window that went away between two calls, a focus on an unmapped window) must not
// end the program as Xlib's default handler does.
int IgnoreXError(Display*, XErrorEvent* error) {
  if (error) x11::NoteXError(*error);
  return 0;
}

// A broken connection (the server killed or crashed, our client killed): Xlib's own handler prints a
// fatal error and its exit handler ends the program at once. The backend's exit handler, set on
// each connection it opens, takes over the ending.
int QuietIOError(Display*) {
  std::fputs("X display lost\n", stderr);
  return 0;
}

class X11Backend final : public Backend {
 public:
  static std::unique_ptr<X11Backend> Open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    const int screen = DefaultScreen(display);
    XVisualInfo info{};
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &info) || info.red_mask != 0xFF0000 ||
        info.blue_mask != 0xFF) {
      XCloseDisplay(display);  // our surfaces are 0x00RRGGBB: anything else would need converting
      return nullptr;
    }
    return std::unique_ptr<X11Backend>(new X11Backend(display, info));
  }

  ~X11Backend() override {
    watch_.reset();  // before the socket it watches closes
    std::lock_guard lock(mutex_);
    if (lost_) {
      // Every X call would report the loss again; what the server held went with it.
      for (auto& [hwnd, image] : shm_) image.release();
      return;
    }
    shm_.clear();
    for (auto& [hwnd, window] : windows_) XDestroyWindow(display_, window);
    XFreeCursor(display_, blank_);
    XFreeGC(display_, gc_);
    XFreeColormap(display_, colormap_);
    XCloseDisplay(display_);
  }

  void CreateTopLevel(HWND hwnd, const RECT& rect) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = 0;
    attrs.border_pixel = 0;
    attrs.colormap = colormap_;
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                       KeyReleaseMask | FocusChangeMask;
    const Window window =
        XCreateWindow(display_, root_, rect.left, rect.top, Extent(rect.right - rect.left),
                      Extent(rect.bottom - rect.top), 0, visual_.depth, InputOutput, visual_.visual,
                      CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attrs);
    if (!cursorVisible_) XDefineCursor(display_, window, blank_);
    // The window's handle, so that other clients (and tests) can tell which window this is.
    const auto value = static_cast<long>(reinterpret_cast<std::uintptr_t>(hwnd));
    XChangeProperty(display_, window, handleAtom_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    windows_[hwnd] = window;
    owners_[window] = hwnd;
    sizes_[hwnd] = {Extent(rect.right - rect.left), Extent(rect.bottom - rect.top)};
    XFlush(display_);
  }

  void DestroyTopLevel(HWND hwnd) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    const Window window = Find(hwnd);
    if (!window) return;
    shm_.erase(hwnd);
    XDestroyWindow(display_, window);  // and with it every native child inside it
    owners_.erase(window);
    windows_.erase(hwnd);
    sizes_.erase(hwnd);
    std::erase_if(natives_, [&](const auto& entry) { return entry.second.top == hwnd; });
    XFlush(display_);
  }

  std::uint64_t NativeChild(HWND hwnd, HWND top, const RECT& rect, bool visible) override {
    std::lock_guard lock(mutex_);
    if (lost_) return 0;
    const Window parent = Find(top);
    if (!parent) return 0;
    auto it = natives_.find(hwnd);
    if (it != natives_.end() && it->second.top != top) {
      XDestroyWindow(display_, it->second.window);
      natives_.erase(it);
      it = natives_.end();
    }
    const unsigned w = Extent(rect.right - rect.left), h = Extent(rect.bottom - rect.top);
    if (it == natives_.end()) {
      // No input mask: touches on it reach the top-level window and are routed from there.
      XSetWindowAttributes attrs{};
      attrs.background_pixel = 0;
      attrs.colormap = colormap_;
      const Window child = XCreateWindow(display_, parent, rect.left, rect.top, w, h, 0, visual_.depth, InputOutput,
                                         visual_.visual, CWBackPixel | CWColormap, &attrs);
      it = natives_.emplace(hwnd, Native{child, top}).first;
    } else {
      XMoveResizeWindow(display_, it->second.window, rect.left, rect.top, w, h);
    }
    if (visible)
      XMapRaised(display_, it->second.window);
    else
      XUnmapWindow(display_, it->second.window);
    XSync(display_, False);  // the id is handed to another library, which may use it at once
    return it->second.window;
  }

  void DestroyNativeChild(HWND hwnd) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    auto it = natives_.find(hwnd);
    if (it == natives_.end()) return;
    XDestroyWindow(display_, it->second.window);
    natives_.erase(it);
    XFlush(display_);
  }

  void SetIcon(HWND hwnd, const std::vector<std::uint32_t>& icons) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    const Window window = Find(hwnd);
    if (!window) return;
    const Atom netWmIcon = XInternAtom(display_, "_NET_WM_ICON", False);
    if (icons.empty()) {
      XDeleteProperty(display_, window, netWmIcon);
    } else {
      // Xlib takes 32-bit properties as longs.
      const std::vector<long> values(icons.begin(), icons.end());
      XChangeProperty(display_, window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    }
    XFlush(display_);
  }

  void Show(HWND hwnd, bool visible) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    const Window window = Find(hwnd);
    if (!window) return;
    if (visible)
      XMapWindow(display_, window);
    else
      XUnmapWindow(display_, window);
    XFlush(display_);
  }

  void PositionChanged(HWND hwnd, const RECT& rect, HWND insert_after) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    const Window window = Find(hwnd);
    if (!window) return;
    XWindowChanges changes{};
    changes.x = rect.left;
    changes.y = rect.top;
    changes.width = static_cast<int>(Extent(rect.right - rect.left));
    changes.height = static_cast<int>(Extent(rect.bottom - rect.top));
    sizes_[hwnd] = {Extent(rect.right - rect.left), Extent(rect.bottom - rect.top)};
    unsigned mask = CWX | CWY | CWWidth | CWHeight;
    if (!insert_after) {
      changes.stack_mode = Above;
      mask |= CWStackMode;
    } else if (const Window above = SiblingOf(insert_after)) {
      // Also below another program's window: X puts a newly mapped window on top of all, which
      // would cover a window that stays above every other (an on-screen keyboard).
      changes.sibling = above;
      changes.stack_mode = Below;
      mask |= CWSibling | CWStackMode;
    }
    XConfigureWindow(display_, window, mask, &changes);
    XFlush(display_);
  }

  void Focus(HWND hwnd) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    const Window window = Find(hwnd);
    if (!window) return;
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(display_, window, &attrs) && attrs.map_state == IsViewable)
      XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
  }

  void Capture(HWND hwnd) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    if (!hwnd) {
      XUngrabPointer(display_, CurrentTime);
    } else if (const Window window = Find(hwnd)) {
      XGrabPointer(display_, window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                   GrabModeAsync, None, None, CurrentTime);
    }
    XFlush(display_);
  }

  void Cursor(bool visible) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    cursorVisible_ = visible;
    for (auto& [hwnd, window] : windows_) {
      if (visible)
        XUndefineCursor(display_, window);
      else
        XDefineCursor(display_, window, blank_);
    }
    XFlush(display_);
  }

  bool RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) override {
    std::lock_guard lock(mutex_);
    if (lost_) return true;  // as without a display: the key is taken, nothing can press it
    const KeySym sym = x11::KeysymFromVirtualKey(vk);
    const int code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
    if (!code) return false;
    const unsigned mask = x11::ModifierMask(modifiers);
    // Caps Lock and Num Lock must not stop a hot key from working.
    for (unsigned locks : {0u, static_cast<unsigned>(LockMask), static_cast<unsigned>(Mod2Mask),
                           static_cast<unsigned>(LockMask | Mod2Mask)})
      XGrabKey(display_, code, mask | locks, root_, False, GrabModeAsync, GrabModeAsync);
    hotKeys_[{hwnd, id}] = {code, mask};
    XFlush(display_);
    return true;
  }

  void UnregisterHotKey(HWND hwnd, int id) override {
    std::lock_guard lock(mutex_);
    if (lost_) return;
    auto it = hotKeys_.find({hwnd, id});
    if (it == hotKeys_.end()) return;
    for (unsigned locks : {0u, static_cast<unsigned>(LockMask), static_cast<unsigned>(Mod2Mask),
                           static_cast<unsigned>(LockMask | Mod2Mask)})
      XUngrabKey(display_, it->second.code, it->second.mask | locks, root_);
    hotKeys_.erase(it);
    XFlush(display_);
  }

  void Present(HWND hwnd, const RECT& region, const std::uint32_t* pixels, int stride) override {
    if (!pixels || stride <= 0 || region.right <= region.left || region.bottom <= region.top || region.left < 0 ||
        region.top < 0)
      return;
    std::lock_guard lock(mutex_);
    if (lost_) return;
    const Window window = Find(hwnd);
    if (!window) return;
    if (x11::ShmImage* shared = SharedImage(hwnd, region)) {
      shared->Put(window, gc_, region, pixels, stride);
      return;
    }
    // The image describes the surface from its top-left corner down to the region's bottom row;
    // XPutImage copies only the region out of it.
    XImage* image = XCreateImage(display_, visual_.visual, visual_.depth, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)),
                                 static_cast<unsigned>(stride / 4), static_cast<unsigned>(region.bottom), 32, stride);
    if (!image) return;
    XPutImage(display_, window, gc_, image, region.left, region.top, region.left, region.top,
              static_cast<unsigned>(region.right - region.left), static_cast<unsigned>(region.bottom - region.top));
    image->data = nullptr;  // the pixels belong to the caller
    XDestroyImage(image);
    XFlush(display_);
  }

  std::uint32_t FindForeignWindow(const wchar_t* class_name, const wchar_t* title) override {
    std::lock_guard lock(mutex_);
    if (lost_) return 0;
    const Window window = foreign_->Find(class_name, title);
    return window <= 0x7FFFFFFF ? static_cast<std::uint32_t>(window) : 0;  // X ids take 29 bits
  }
  bool ForeignWindowExists(std::uint32_t id) override {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    return foreign_->Exists(id);
  }
  bool SendForeignKey(std::uint32_t id, UINT vk, bool down) override {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    return foreign_->SendKey(id, x11::KeysymFromVirtualKey(vk), down);
  }
  bool SendForeignChar(std::uint32_t id, wchar_t ch) override {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    return foreign_->SendChar(id, ch);
  }
  bool CloseForeignWindow(std::uint32_t id) override {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    return foreign_->Close(id);
  }
  bool IsForeignWindowVisible(std::uint32_t id) override {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    return foreign_->IsVisible(id);
  }
  bool ShowForeignWindow(std::uint32_t id, bool visible) override {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    return foreign_->Show(id, visible);
  }
  bool RaiseForeignWindow(std::uint32_t id) override {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    return foreign_->Raise(id);
  }

  // Nothing to watch once the display is gone: its socket would read as ready for ever.
  int EventFd() override { return lost_ ? -1 : ConnectionNumber(display_); }

  void HandleEvents() override {
    struct Pending {
      enum Kind { Mouse, Key, Repaint } kind;
      UINT msg;
      POINT point;
      WPARAM keys;
      UINT vk;
      HWND hwnd;
      RECT rect;
    };
    std::vector<Pending> pending;
    {
      std::lock_guard lock(mutex_);
      while (!lost_ && XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        switch (event.type) {
          case ButtonPress:
          case ButtonRelease:
            if (event.xbutton.button == Button1)
              pending.push_back({Pending::Mouse,
                                 event.type == ButtonPress ? WM_LBUTTONDOWN : WM_LBUTTONUP,
                                 {event.xbutton.x_root, event.xbutton.y_root},
                                 static_cast<WPARAM>(event.type == ButtonPress ? MK_LBUTTON : 0),
                                 0,
                                 nullptr,
                                 {}});
            break;
          case MotionNotify:
            pending.push_back({Pending::Mouse,
                               WM_MOUSEMOVE,
                               {event.xmotion.x_root, event.xmotion.y_root},
                               static_cast<WPARAM>(event.xmotion.state & Button1Mask ? MK_LBUTTON : 0),
                               0,
                               nullptr,
                               {}});
            break;
          case KeyPress:
          case KeyRelease: {
            const UINT vk = x11::VirtualKeyFromKeysym(XLookupKeysym(&event.xkey, 0));
            if (vk)
              pending.push_back({Pending::Key, event.type == KeyPress ? WM_KEYDOWN : WM_KEYUP, {}, 0, vk, nullptr, {}});
            break;
          }
          case Expose: {
            auto owner = owners_.find(event.xexpose.window);
            if (owner != owners_.end())
              pending.push_back({Pending::Repaint,
                                 0,
                                 {},
                                 0,
                                 0,
                                 owner->second,
                                 {event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                  event.xexpose.y + event.xexpose.height}});
            break;
          }
          default: break;
        }
      }
    }
    // Routed outside the lock: the core may call back into the display while it routes.
    for (const Pending& p : pending) {
      switch (p.kind) {
        case Pending::Mouse: InjectMouse(p.msg, p.point, p.keys); break;
        case Pending::Key: InjectKey(p.msg, p.vk); break;
        // The children under the exposed part lost their pixels as well as the window itself.
        case Pending::Repaint: RedrawWindow(p.hwnd, &p.rect, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); break;
      }
    }
  }

 private:
  X11Backend(Display* display, const XVisualInfo& visual)
      : display_(display), visual_(visual), root_(DefaultRootWindow(display)) {
    colormap_ = XCreateColormap(display_, root_, visual_.visual, AllocNone);
    gc_ = XCreateGC(display_, root_, 0, nullptr);
    XSetIOErrorExitHandler(display_, &X11Backend::DisplayLost, this);
    IgnoreBrokenPipes();
    handleAtom_ = XInternAtom(display_, "VEMO_HWND", False);
    foreign_ = std::make_unique<x11::ForeignWindows>(display_, handleAtom_);
    // An all-transparent cursor: the touch screen shows no pointer once it is hidden.
    static const char kEmpty[8] = {};
    const Pixmap empty = XCreateBitmapFromData(display_, root_, kEmpty, 8, 8);
    XColor black{};
    blank_ = XCreatePixmapCursor(display_, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display_, empty);
    watch_ = std::make_unique<x11::ConnectionWatch>(ConnectionNumber(display_), &X11Backend::ConnectionClosed, this);
  }

  // The display is gone: from here on the windows live on in memory only, and the program is asked
  // to end as a SIGTERM asks it: a program that watches for it takes its orderly exit (ending the
  // programs it knows, clearing its registry entry), any other ends as the signal's default action
  // ends it. The signal goes to the process, not to the calling thread: a program that takes it
  // blocks it in every thread and reads it on one of its own. Takes no lock: it runs inside X calls
  // made with the backend's lock held, and on the connection's watch beside them.
  void Lose() {
    if (lost_.exchange(true)) return;
    ::kill(::getpid(), SIGTERM);
  }
  // A paint written to a display whose server has just gone would otherwise end the program by
  // SIGPIPE's default action before any read finds the connection closed; ignored, the write fails
  // and takes the loss path like any other. A program that chose its own disposition keeps it.
  // Programs started from here get the default back (see the process launcher).
  static void IgnoreBrokenPipes() {
    struct sigaction current {};
    if (::sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
  }
  // Called by Xlib, inside whichever call found the connection broken, in place of ending the program.
  static void DisplayLost(Display*, void* self) { static_cast<X11Backend*>(self)->Lose(); }
  // Called on the connection's watch, which sees the loss while the window thread is busy elsewhere
  // (a program bringing up a device at start) and would not make an X call for a while.
  static void ConnectionClosed(void* self) {
    std::fputs("X display lost\n", stderr);
    static_cast<X11Backend*>(self)->Lose();
  }

  static unsigned Extent(LONG v) { return v > 0 ? static_cast<unsigned>(v) : 1u; }

  // The window's shared image, made or remade to the window's size (grown to hold the region);
  // null when presenting goes through the connection. Called with the lock held.
  x11::ShmImage* SharedImage(HWND hwnd, const RECT& region) {
    if (!shmUsable_) return nullptr;
    const auto size = sizes_.find(hwnd);
    if (size == sizes_.end()) return nullptr;
    const unsigned width = std::max(size->second.first, static_cast<unsigned>(region.right));
    const unsigned height = std::max(size->second.second, static_cast<unsigned>(region.bottom));
    auto& image = shm_[hwnd];
    if (image && (image->width() != width || image->height() != height)) image.reset();
    if (!image) image = x11::ShmImage::Create(display_, visual_, width, height);
    if (!image) {
      // The server cannot map our memory (a remote display, no extension): it never will.
      shm_.erase(hwnd);
      shmUsable_ = false;
    }
    return shmUsable_ ? shm_[hwnd].get() : nullptr;
  }
  // The X window of a top-level window of this process or of another on the display.
  Window SiblingOf(HWND hwnd) const {
    const Window own = Find(hwnd);
    return own ? own : MarkedWindow(hwnd);
  }
  // The X window of another process of the session that carries this handle; 0 when there is
  // none on this display. Called with the lock held.
  Window MarkedWindow(HWND hwnd) const {
    const auto wanted = static_cast<long>(reinterpret_cast<std::uintptr_t>(hwnd));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, root_, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, children[i], handleAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                             &after, &data) == Success &&
          data && format == 32 && items == 1 && *reinterpret_cast<const long*>(data) == wanted)
        found = children[i];
      if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
  }
  Window Find(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? 0 : it->second;
  }

  struct Native {
    Window window;
    HWND top;
  };
  struct HotKey {
    int code;
    unsigned mask;
  };

  std::mutex mutex_;
  std::atomic<bool> lost_{false};
  Display* display_;
  XVisualInfo visual_;
  Window root_;
  Colormap colormap_ = 0;
  GC gc_ = nullptr;
  Atom handleAtom_ = 0;
  ::Cursor blank_ = 0;
  bool cursorVisible_ = true;
  std::unordered_map<HWND, Window> windows_;
  std::unordered_map<Window, HWND> owners_;
  std::map<std::pair<HWND, int>, HotKey> hotKeys_;
  std::unordered_map<HWND, Native> natives_;
  std::unordered_map<HWND, std::pair<unsigned, unsigned>> sizes_;  // width, height
  bool shmUsable_ = true;
  std::unordered_map<HWND, std::unique_ptr<x11::ShmImage>> shm_;
  std::unique_ptr<x11::ForeignWindows> foreign_;
  std::unique_ptr<x11::ConnectionWatch> watch_;
};

bool WantsX11() {
  const char* choice = std::getenv("VEMO_DISPLAY");
  if (choice && *choice) return std::string_view(choice) == "x11";
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

std::unique_ptr<Backend> OpenChosenDisplay() {
  if (!WantsX11()) return nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    XSetErrorHandler(IgnoreXError);
    XSetIOErrorHandler(QuietIOError);
  });
  return X11Backend::Open();
}

// Loading this library makes X11 the display a process gets on first use when the user chose it,
// so that windows opened before the program's start-up code still appear on the screen.
[[maybe_unused]] const bool kOpenerSet = (SetDisplayOpener(&OpenChosenDisplay), true);

}  // namespace

bool InstallDisplayBackend() {
  if (!WantsX11()) return false;
  // Windows opened before start-up may already stand on the display chosen at first use; a new
  // connection would leave them behind.
  if (dynamic_cast<X11Backend*>(&CurrentBackend())) return true;
  std::unique_ptr<Backend> backend = OpenChosenDisplay();
  if (!backend) return false;
  InstallBackend(std::move(backend));
  return true;
}

}  // namespace vemo::win
