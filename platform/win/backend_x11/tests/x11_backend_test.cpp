// The X11 display under a private Xvfb server: a window shows what was presented, as read back
// through X by another client, and X input reaches the window procedure as messages.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <support/xvfb.h>

#include <gdi/gdi.h>
#include <win/backend.h>
#include <win/messages.h>
#include <win/native.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>
#include <win_x11/display.h>

#include "x11_session.h"

// Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <support/x_window_of.h>

namespace {

struct Seen {
  std::vector<MSG> messages;
};
Seen* g_seen = nullptr;

COLORREF g_child_colour = RGB(0, 0, 255);

// Paints its client area in g_child_colour.
LRESULT BlueProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wp, lp);
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH blue = CreateSolidBrush(g_child_colour);
  FillRect(hdc, &client, blue);
  DeleteObject(blue);
  EndPaint(hwnd, &paint);
  return 0;
}

void Pump(int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_seen && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_KEYDOWN))
    g_seen->messages.push_back(MSG{hwnd, msg, wp, lp, 0, {}});
  return DefWindowProc(hwnd, msg, wp, lp);
}

Window FindXWindow(Display* display, HWND hwnd) {
  return vemo::test::XWindowOfHandle(display, reinterpret_cast<std::uintptr_t>(hwnd));
}

// Shared memory segments made by this process that still exist.
int SharedSegmentsOfThisProcess() {
  std::ifstream table("/proc/sysvipc/shm");
  std::string line;
  std::getline(table, line);  // the column titles
  int count = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    long key, id, perms, size, creator;
    if (fields >> key >> id >> perms >> size >> creator && creator == getpid()) ++count;
  }
  return count;
}

// Reads one pixel of an X window as 0xRRGGBB.
unsigned long PixelAt(Display* display, Window window, int x, int y) {
  XSync(display, False);
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFFul;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

TEST(X11Backend, ShowsPaintedWindowsAndTurnsXInputIntoMessages) {
  vemo::test::Xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  Session session(server);
  ASSERT_TRUE(vemo::win::InstallDisplayBackend());

  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = L"X11TestWindow";
  wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
  ASSERT_TRUE(RegisterClass(&wc));
  WNDCLASS blue{};
  blue.lpfnWndProc = BlueProc;
  blue.lpszClassName = L"X11Blue";
  ASSERT_TRUE(RegisterClass(&blue));
  HWND hwnd = CreateWindowEx(0, L"X11TestWindow", L"Test", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  // Left half: the red class background; right half: a child that paints itself blue.
  HWND child =
      CreateWindowEx(0, L"X11Blue", L"", WS_CHILD | WS_VISIBLE, 400, 0, 400, 480, hwnd, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  Pump(300);

  Display* probe = XOpenDisplay(server.display().c_str());
  ASSERT_NE(probe, nullptr);
  const Window window = FindXWindow(probe, hwnd);
  ASSERT_NE(window, 0u);
  XSync(probe, False);
  XImage* image = XGetImage(probe, window, 0, 0, 800, 480, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 10, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(XGetPixel(image, 790, 470) & 0xFFFFFF, 0x0000FFu);
  XDestroyImage(image);

  // The server takes shared memory, so that is how the window was presented: its segment exists.
  ASSERT_TRUE(XShmQueryExtension(probe));
  EXPECT_GT(SharedSegmentsOfThisProcess(), 0);
  // Repainting the child alone presents only its part again; the rest keeps what it showed.
  g_child_colour = RGB(0, 255, 0);
  InvalidateRect(child, nullptr, FALSE);
  Pump(300);
  EXPECT_EQ(PixelAt(probe, window, 10, 10), 0xFF0000u);
  EXPECT_EQ(PixelAt(probe, window, 399, 479), 0xFF0000u);
  EXPECT_EQ(PixelAt(probe, window, 400, 0), 0x00FF00u);
  EXPECT_EQ(PixelAt(probe, window, 799, 479), 0x00FF00u);

  // A press at (120, 45) arrives as WM_LBUTTONDOWN with those client coordinates.
  Seen seen;
  g_seen = &seen;
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.display = probe;
  press.xbutton.window = window;
  press.xbutton.root = DefaultRootWindow(probe);
  press.xbutton.x = press.xbutton.x_root = 120;
  press.xbutton.y = press.xbutton.y_root = 45;
  press.xbutton.button = Button1;
  press.xbutton.same_screen = True;
  XSendEvent(probe, window, True, ButtonPressMask, &press);
  XFlush(probe);
  for (int i = 0; i < 100 && seen.messages.empty(); ++i) Pump(100);
  g_seen = nullptr;
  ASSERT_FALSE(seen.messages.empty());
  EXPECT_EQ(seen.messages[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(LOWORD(seen.messages[0].lParam), 120);
  EXPECT_EQ(HIWORD(seen.messages[0].lParam), 45);

  // A native window for others to draw into sits over the child, inside our X window.
  const auto native = static_cast<Window>(vemo::win::AttachNativeWindow(child));
  ASSERT_NE(native, 0u);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(probe, native, &root, &parent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(parent, window);
  XWindowAttributes attrs{};
  ASSERT_TRUE(XGetWindowAttributes(probe, native, &attrs));
  EXPECT_EQ(attrs.x, 400);
  EXPECT_EQ(attrs.width, 400);
  EXPECT_EQ(attrs.map_state, IsViewable);
  ShowWindow(child, SW_HIDE);
  vemo::win::AttachNativeWindow(child);
  XSync(probe, False);
  ASSERT_TRUE(XGetWindowAttributes(probe, native, &attrs));
  EXPECT_NE(attrs.map_state, IsViewable);
  vemo::win::DetachNativeWindow(child);

  XCloseDisplay(probe);
  DestroyWindow(hwnd);
  EXPECT_EQ(SharedSegmentsOfThisProcess(), 0);  // the window's segment went with it
}

TEST(X11Backend, PresentsThroughTheConnectionWithoutSharedMemory) {
  vemo::test::Xvfb server({"-extension", "MIT-SHM"});
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  Session session(server);
  ASSERT_TRUE(vemo::win::InstallDisplayBackend());
  WNDCLASS blue{};
  blue.lpfnWndProc = BlueProc;
  blue.lpszClassName = L"X11Blue";
  ASSERT_TRUE(RegisterClass(&blue) || GetClassInfo(nullptr, L"X11Blue", &blue));  // one program may run both
  g_child_colour = RGB(0, 0, 255);
  HWND hwnd = CreateWindowEx(0, L"X11Blue", L"Plain", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr, nullptr,
                             nullptr);
  ASSERT_NE(hwnd, nullptr);
  Pump(300);
  Display* probe = XOpenDisplay(server.display().c_str());
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(XShmQueryExtension(probe));
  const Window window = FindXWindow(probe, hwnd);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(PixelAt(probe, window, 0, 0), 0x0000FFu);
  EXPECT_EQ(PixelAt(probe, window, 319, 199), 0x0000FFu);
  EXPECT_EQ(SharedSegmentsOfThisProcess(), 0);
  XCloseDisplay(probe);
  DestroyWindow(hwnd);
}

}  // namespace
