// A skin image shown in a real window under a private X server and read back through X by
// another client: the whole way from the skin folder to the screen.
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include <gdi/gdi.h>
#include <gtest/gtest.h>
#include <skins/vemo_skins.h>
#include <support/scoped_session.h>
#include <support/xvfb.h>
#include <win/backend.h>
#include <win/headless.h>
#include <win/paint.h>
#include <win/queue.h>
#include <win/window.h>
#include <win_x11/display.h>

// Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <support/x_window_of.h>

namespace fs = std::filesystem;

namespace {

HBITMAP g_background = nullptr;

// Paints the skin's home-screen background, as the shell's main window does.
LRESULT BackgroundProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wp, lp);
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(memory, g_background);
  BitBlt(hdc, 0, 0, 800, 480, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(hwnd, &paint);
  return 0;
}

Window XWindowOf(Display* display, HWND hwnd) {
  return vemo::test::XWindowOfHandle(display, reinterpret_cast<std::uintptr_t>(hwnd));
}

class SkinOnDisplay : public vemo::test::SessionTest {};

// Back to the headless display before the X server goes: a program whose X server goes away under
// it is asked to end, and the test program is no exception.
struct HeadlessBeforeTheServerGoes {
  ~HeadlessBeforeTheServerGoes() { vemo::win::InstallBackend(std::make_unique<vemo::win::HeadlessBackend>()); }
};

TEST_F(SkinOnDisplay, TheHomeBackgroundReachesTheScreenPixelForPixel) {
  vemo::test::Xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const HeadlessBeforeTheServerGoes headless;
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("VEMO_DISPLAY", "x11", 1);
  const fs::path home = session_.HostPath("Vemo");
  fs::create_directories(home);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
  ASSERT_TRUE(vemo::win::InstallDisplayBackend());
  CVemoSkins::Init();
  g_background = CVemoSkins::LoadBitmapW(L"MAGR_MAIN", 1);
  ASSERT_NE(g_background, nullptr);

  WNDCLASS wc{};
  wc.lpfnWndProc = BackgroundProc;
  wc.lpszClassName = L"SkinOnDisplay";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND hwnd = CreateWindowEx(0, L"SkinOnDisplay", L"Home", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

  Display* probe = XOpenDisplay(server.display().c_str());
  ASSERT_NE(probe, nullptr);
  const Window window = XWindowOf(probe, hwnd);
  ASSERT_NE(window, 0u);
  XImage* image = XGetImage(probe, window, 0, 0, 800, 480, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, g_background);
  int compared = 0;
  for (int y = 3; y < 480; y += 37) {
    for (int x = 5; x < 800; x += 41) {
      const COLORREF want = GetPixel(memory, x, y);
      const unsigned long got = XGetPixel(image, x, y) & 0xFFFFFF;
      EXPECT_EQ(got, (static_cast<unsigned long>(GetRValue(want)) << 16) | (GetGValue(want) << 8) | GetBValue(want))
          << "at " << x << "," << y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);
  SelectObject(memory, old);
  DeleteDC(memory);
  XDestroyImage(image);
  XCloseDisplay(probe);
  DestroyWindow(hwnd);
  DeleteObject(g_background);
}

}  // namespace
