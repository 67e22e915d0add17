// The display behind the window core. The core tells the backend what changed through this one
// table and never talks to a display system itself; a backend turns display events into input
// messages with PostInputMessage (win/input.h). Entry points are called from any thread of the
// process and never while the core holds the window registry, so a backend may call back into
// the core.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <base/wintypes.h>

namespace vemo::win {

class Backend {
 public:
  virtual ~Backend() = default;

  // A top-level window of this process appeared or went away.
  virtual void CreateTopLevel(HWND hwnd, const RECT& rect) = 0;
  virtual void DestroyTopLevel(HWND hwnd) = 0;
  virtual void Show(HWND hwnd, bool visible) = 0;
  // The position, size or z-order of a top-level window changed; insert_after is the window now
  // right above it (null when it is the topmost).
  virtual void PositionChanged(HWND hwnd, const RECT& rect, HWND insert_after) = 0;
  virtual void Focus(HWND hwnd) = 0;
  virtual void Capture(HWND hwnd) = 0;  // null: released
  virtual void Cursor(bool visible) = 0;
  virtual bool RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) = 0;
  virtual void UnregisterHotKey(HWND hwnd, int id) = 0;
  // Shows a region of a top-level window's surface: 32-bit pixels (0x00RRGGBB), stride in bytes,
  // pixel (0,0) is the window's top-left corner.
  virtual void Present(HWND hwnd, const RECT& region, const std::uint32_t* pixels, int stride) = 0;
  // A descriptor readable while display events wait (-1 when there is none), and the call that
  // handles them; the core polls it together with the thread's queue.
  virtual int EventFd() = 0;
  virtual void HandleEvents() = 0;

  // A native child window of a top-level window, for content drawn by others (a video sink):
  // created on first call, then moved, resized, shown or hidden. Its rectangle is in top-level
  // coordinates. Returns the display's id of the window, 0 when the display has none.
  virtual std::uint64_t NativeChild(HWND hwnd, HWND top, const RECT& rect, bool visible) {
    (void)hwnd, (void)top, (void)rect, (void)visible;
    return 0;
  }
  virtual void DestroyNativeChild(HWND hwnd) { (void)hwnd; }

  // The icons of a top-level window in the _NET_WM_ICON layout: for each icon its width, its height and
  // its pixels (0xAARRGGBB), one after the other. Empty: no icon. Displays without icons ignore it.
  virtual void SetIcon(HWND hwnd, const std::vector<std::uint32_t>& icons) { (void)hwnd, (void)icons; }

  // Top-level windows of other programs on the same display, known by the display's id of the
  // window (never 0, below 2^31). A display without such windows keeps these defaults.
  //
  // The topmost window whose class and title match, case-insensitively; a null name matches any.
  // 0 when there is none.
  virtual std::uint32_t FindForeignWindow(const wchar_t* class_name, const wchar_t* title) {
    (void)class_name, (void)title;
    return 0;
  }
  virtual bool ForeignWindowExists(std::uint32_t id) {
    (void)id;
    return false;
  }
  // A key going down or up, or a typed character; false when it could not be sent.
  virtual bool SendForeignKey(std::uint32_t id, UINT vk, bool down) {
    (void)id, (void)vk, (void)down;
    return false;
  }
  virtual bool SendForeignChar(std::uint32_t id, wchar_t ch) {
    (void)id, (void)ch;
    return false;
  }
  // Asks the program to close the window; false when the window does not take that request.
  virtual bool CloseForeignWindow(std::uint32_t id) {
    (void)id;
    return false;
  }
  virtual bool IsForeignWindowVisible(std::uint32_t id) {
    (void)id;
    return false;
  }
  virtual bool ShowForeignWindow(std::uint32_t id, bool visible) {
    (void)id, (void)visible;
    return false;
  }
  // Shows the window above all others and gives it the keyboard.
  virtual bool RaiseForeignWindow(std::uint32_t id) {
    (void)id;
    return false;
  }
};

// Opens the display VEMO_DISPLAY chooses, or returns null when that is the headless one or the
// display cannot be reached. A display backend library sets it when it is loaded.
using DisplayOpener = std::unique_ptr<Backend> (*)();
void SetDisplayOpener(DisplayOpener opener);

// The process's backend. On first use, when nothing was installed, it is the display VEMO_DISPLAY
// chooses if a display backend library is loaded in the process (every program on the class
// library has the X11 one), so that a library opening a window before the program's start-up code
// gets the display the user chose; headless otherwise. A test or a program may install its own
// before creating windows.
Backend& CurrentBackend();
void InstallBackend(std::unique_ptr<Backend> backend);

}  // namespace vemo::win
