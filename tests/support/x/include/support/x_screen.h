// A test's view of an X server from outside the program under test: finds the X window that shows
// one of our windows and reads back what it shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <base/wintypes.h>

namespace vemo::test {

// What a window showed: pixels 0x00RRGGBB, row by row.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  // The pixel as a COLORREF (0x00BBGGRR); black outside the shot.
  COLORREF At(int x, int y) const;
  // Writes the shot as a PNG file, whole or not at all (through a temporary file).
  bool SavePng(const std::filesystem::path& path) const;
  bool operator==(const Shot&) const = default;
};

class ChildProcess;

class XScreen {
 public:
  explicit XScreen(const std::string& display);
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  bool Open() const { return display_ != nullptr; }
  // The whole screen, with every window on it.
  std::uint64_t Root() const;
  // The top-level X window that shows the window with this handle, 0 when there is none.
  std::uint64_t WindowOf(HWND hwnd);
  // A stylus tap (press and release of the first button) at a screen point, sent to the X window
  // as the display would deliver it; false when it could not be sent.
  bool Tap(std::uint64_t window, int x, int y);
  // A stylus drag: pressed at `from`, moved in `steps` even steps to `to` and lifted there.
  bool Drag(std::uint64_t window, POINT from, POINT to, int steps);
  // A stylus tap made by the server itself (XTest): it reaches whichever window is on top at the
  // point and moves the pointer there, as a touch on the panel does.
  bool Click(int x, int y);
  // The stylus put down at a screen point and, later, lifted where it is (XTest), each sent at
  // once: a hold is a Press, a wait and a Release, where Click gives both in one batch.
  bool Press(int x, int y);
  bool Release();
  // The top-level X windows, bottom to top, and the one with the keyboard focus.
  std::vector<std::uint64_t> Stacking();
  std::uint64_t FocusedWindow();
  // A window's place on the screen while it is mapped and viewable; nothing otherwise.
  std::optional<RECT> Viewable(std::uint64_t window);
  // Presses and releases one key, named as X names its symbol ("m", "Escape", "Return").
  bool Key(std::uint64_t window, const std::string& name);
  // Presses and releases the keys of lower-case letters and digits, one after the other.
  bool Type(std::uint64_t window, const std::string& keys);
  // What the X window shows now, nothing when it cannot be read.
  std::optional<Shot> Capture(std::uint64_t window);
  // What it shows once it has settled: two reads 100 ms apart alike and not one flat colour (a
  // window not painted yet), or the last read when it keeps changing until `limitMs`.
  std::optional<Shot> CaptureSettled(std::uint64_t window, int limitMs = 10000);
  // A quick finger, as the run command meets it: the press and the release reach `program`
  // together, because it is held still while the server queues both; false when either failed.
  bool QuickTap(ChildProcess& program, int x, int y);

 private:
  void* display_ = nullptr;  // Display*, kept out of this header: Xlib's macros clash with ours
};

}  // namespace vemo::test
