/*
 * Drives an X server as a second client and reads windows back as Shots. Input takes two routes:
 * Tap, Drag and Key send made-up events to a given window with XSendEvent, while Click, Press and
 * Release have the server produce real input through XTest, which goes wherever the pointer is.
 * Both end in XSync, so the server has handled the requests when the method returns. Without a
 * connection the methods report failure, 0 or nothing.
 */
#include <support/x_screen.h>

#include <support/child_process.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

// Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <support/x_window_of.h>

namespace vemo::test {

COLORREF Shot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * width + x];
  // Swaps red and blue: 0x00112233 in the shot comes back as 0x00332211.
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool Shot::SavePng(const std::filesystem::path& path) const {
  // RGB24 keeps each pixel in 32 bits with the top byte unused, the layout of Shot::pixels, so
  // values are copied as they are.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are found by cairo's stride, in bytes, which may be larger than width * 4.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = pixels[static_cast<std::size_t>(y) * width + x];
  }
  // Cairo must be told that its memory was written directly, or it may use stale contents.
  cairo_surface_mark_dirty(surface);
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::filesystem::path partial = path;
  // The process id keeps test programs that save the same path at once apart, and the same
  // directory keeps the rename within one file system.
  partial += ".part" + std::to_string(::getpid());
  const bool written = cairo_surface_write_to_png(surface, partial.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (written) std::filesystem::rename(partial, path, error);
  if (!written || error) std::filesystem::remove(partial, error);
  return written && !error;
}

namespace {

// A window that goes away while it is read is an answer, not a reason to end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::XScreen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  // The handler holds for the whole process, not just this connection. Xlib's default one would
  // exit on an error such as BadWindow; with this one the failing call returns and its result
  // tells.
  XSetErrorHandler(IgnoreXError);
}

XScreen::~XScreen() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

std::uint64_t XScreen::Root() const { return display_ ? DefaultRootWindow(static_cast<Display*>(display_)) : 0; }

std::uint64_t XScreen::WindowOf(HWND hwnd) {
  if (!display_) return 0;
  return vemo::test::XWindowOfHandle(static_cast<Display*>(display_), reinterpret_cast<std::uintptr_t>(hwnd));
}

namespace {

// One pointer event as the display would deliver it (screen coordinates; the window is at 0,0).
bool SendPointer(Display* display, Window window, int type, int x, int y) {
  XEvent event{};
  if (type == MotionNotify) {
    event.xmotion.type = type;
    event.xmotion.display = display;
    event.xmotion.window = window;
    event.xmotion.root = DefaultRootWindow(display);
    event.xmotion.x = event.xmotion.x_root = x;
    event.xmotion.y = event.xmotion.y_root = y;
    // During a drag the button is held, so the motion carries its mask.
    event.xmotion.state = Button1Mask;
    event.xmotion.same_screen = True;
    return XSendEvent(display, window, True, PointerMotionMask, &event) != 0;
  }
  event.xbutton.type = type;
  event.xbutton.display = display;
  event.xbutton.window = window;
  event.xbutton.root = DefaultRootWindow(display);
  event.xbutton.x = event.xbutton.x_root = x;
  event.xbutton.y = event.xbutton.y_root = y;
  event.xbutton.button = Button1;
  // X gives the button state just before the event: none for a press, button 1 down for its
  // release.
  event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
  event.xbutton.same_screen = True;
  // A nonzero result means that the event could be encoded and sent, not that a program took it.
  return XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event) != 0;
}

}  // namespace

// With 0 steps no motion is sent, just the press and the release at one point.
bool XScreen::Tap(std::uint64_t window, int x, int y) { return Drag(window, {x, y}, {x, y}, 0); }

bool XScreen::Drag(std::uint64_t window, POINT from, POINT to, int steps) {
  auto* display = static_cast<Display*>(display_);
  if (!display || !window) return false;
  bool sent = SendPointer(display, window, ButtonPress, from.x, from.y);
  for (int i = 1; i <= steps && sent; ++i) {
    // Multiplying before dividing keeps the steps even: from 10 to 50 in 4 steps gives 20, 30, 40
    // and 50, so the last motion lands on `to`.
    sent = SendPointer(display, window, MotionNotify, from.x + (to.x - from.x) * i / steps,
                       from.y + (to.y - from.y) * i / steps);
  }
  sent = sent && SendPointer(display, window, ButtonRelease, to.x, to.y);
  // Flushes the events and waits for the server; False keeps events already queued for us.
  XSync(display, False);
  return sent;
}

namespace {

bool HasXTest(Display* display) {
  int event_base, error_base, major, minor;
  return display && XTestQueryExtension(display, &event_base, &error_base, &major, &minor);
}

}  // namespace

bool XScreen::Click(int x, int y) {
  auto* display = static_cast<Display*>(display_);
  if (!HasXTest(display)) return false;
  // The motion comes first because a faked button acts where the pointer is. Screen -1 means the
  // one the pointer is on.
  const bool sent = XTestFakeMotionEvent(display, -1, x, y, CurrentTime) &&
                    XTestFakeButtonEvent(display, Button1, True, CurrentTime) &&
                    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
  return sent;
}

bool XScreen::QuickTap(ChildProcess& program, int x, int y) {
  // Stop returns once the program is really halted, so it can't read the press before the release
  // is there.
  if (!program.Stop()) return false;
  const bool sent = Click(x, y);
  // The server writes the events out on its next turn; let it reach the program's socket.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Continue stands first so that the program runs again even when the click failed.
  return program.Continue() && sent;
}

bool XScreen::Press(int x, int y) {
  auto* display = static_cast<Display*>(display_);
  if (!HasXTest(display)) return false;
  const bool sent =
      XTestFakeMotionEvent(display, -1, x, y, CurrentTime) && XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XSync(display, False);
  return sent;
}

bool XScreen::Release() {
  auto* display = static_cast<Display*>(display_);
  if (!HasXTest(display)) return false;
  // No motion here: the button is lifted wherever the pointer is by now.
  const bool sent = XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
  return sent;
}

std::vector<std::uint64_t> XScreen::Stacking() {
  auto* display = static_cast<Display*>(display_);
  std::vector<std::uint64_t> order;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!display || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return order;
  order.assign(children, children + count);
  // Xlib allocated the list; `order` holds its own copy.
  if (children) XFree(children);
  return order;
}

std::uint64_t XScreen::FocusedWindow() {
  auto* display = static_cast<Display*>(display_);
  if (!display) return 0;
  Window focus = 0;
  int revert = 0;
  // Besides a window this can give None (0) or PointerRoot (1), when the focus follows the
  // pointer.
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

std::optional<RECT> XScreen::Viewable(std::uint64_t window) {
  auto* display = static_cast<Display*>(display_);
  XWindowAttributes attributes;
  if (!display || !window || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return std::nullopt;
  // X gives the position relative to the parent, so these are screen coordinates for a child of
  // the root.
  return RECT{attributes.x, attributes.y, attributes.x + attributes.width, attributes.y + attributes.height};
}

bool XScreen::Key(std::uint64_t window, const std::string& name) {
  auto* display = static_cast<Display*>(display_);
  if (!display || !window) return false;
  const KeySym keysym = XStringToKeysym(name.c_str());
  // A known symbol may still have no key on the current keyboard map; that gives 0 as well and
  // ends in false.
  const KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  if (!code) return false;
  for (const int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    // The modifier state stays zero, so a key arrives unshifted: "M" would come through as "m".
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = code;
    event.xkey.same_screen = True;
    if (!XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event)) return false;
  }
  XSync(display, False);
  return true;
}

bool XScreen::Type(std::uint64_t window, const std::string& keys) {
  // Each character serves as its own key name, which holds for letters and digits; a space, named
  // "space" in X, would stop the typing here.
  for (const char key : keys) {
    if (!Key(window, std::string(1, key))) return false;
  }
  return true;
}

std::optional<Shot> XScreen::Capture(std::uint64_t window) {
  auto* display = static_cast<Display*>(display_);
  if (!display || !window) return std::nullopt;
  XWindowAttributes attributes;
  // XGetImage fails on a window that isn't viewable, so this is asked first. The window can still
  // vanish in between, hence the null check below.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Shot shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      // Drops the top byte, so that stray bits there can't make two equal pictures differ.
      shot.pixels[static_cast<std::size_t>(y) * shot.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return shot;
}

std::optional<Shot> XScreen::CaptureSettled(std::uint64_t window, int limitMs) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  auto flat = [](const Shot& shot) {
    return std::all_of(shot.pixels.begin(), shot.pixels.end(), [&](std::uint32_t p) { return p == shot.pixels[0]; });
  };
  std::optional<Shot> last = Capture(window);
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::optional<Shot> now = Capture(window);
    // A flat picture is read again even when it holds still. A window that really is one colour
    // thus takes the whole limit and is then returned as the last read.
    if (now && last && *now == *last && !flat(*now)) return now;
    last = std::move(now);
  }
  return last;
}

}  // namespace vemo::test
