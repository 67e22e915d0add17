// Painting into a top-level window's backing surface, as the display is shown it: erasing with the
// class brush, children clipped out of their parent, siblings above clipping those below.
#include <unistd.h>
#include <filesystem>

#include <gdi/gdi.h>
#include <win/headless.h>
#include <win/paint.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

// A child that paints itself in the colour kept in its user data.
LRESULT SolidChild(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
    FillRect(hdc, &client, brush);  // the whole client area: clipping keeps it inside what is visible
    DeleteObject(brush);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

HWND Child(HWND parent, RECT r, COLORREF colour) {
  HWND child = CreateWindowEx(0, L"SolidChild", L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, nullptr, nullptr, nullptr);
  SetWindowLongPtr(child, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
  return child;
}

// A red top-level class and the SolidChild class.
void RegisterRedTopAndSolidChild() {
  WNDCLASS top{};
  top.lpfnWndProc = DefWindowProc;
  top.lpszClassName = L"RedTop";
  top.hbrBackground = CreateSolidBrush(kRed);
  ASSERT_TRUE(RegisterClass(&top));
  WNDCLASS child{};
  child.lpfnWndProc = SolidChild;
  child.lpszClassName = L"SolidChild";
  ASSERT_TRUE(RegisterClass(&child));
}

class Paint : public SessionTest {};

TEST_F(Paint, ChildrenAndSiblingsClipEachOtherAndTheParentErasesWithItsBrush) {
  InChild([] {
    RegisterRedTopAndSolidChild();
    HWND window =
        CreateWindowEx(0, L"RedTop", L"Top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HWND above = Child(window, {80, 40, 150, 90}, kGreen);  // created first: above its later sibling
    HWND below = Child(window, {10, 10, 110, 60}, kBlue);
    ASSERT_TRUE(below && above);
    PaintAll();

    EXPECT_EQ(Shown(window, 2, 2), kRed);
    EXPECT_EQ(Shown(window, 20, 20), kBlue);
    EXPECT_EQ(Shown(window, 100, 50), kGreen);  // where the two overlap, the upper one shows
    EXPECT_EQ(Shown(window, 140, 85), kGreen);
    EXPECT_EQ(Shown(window, 190, 95), kRed);

    // Repainting the parent alone leaves its children's pixels alone.
    InvalidateRect(window, nullptr, TRUE);
    PaintAll();
    EXPECT_EQ(Shown(window, 20, 20), kBlue);
    EXPECT_EQ(Shown(window, 2, 2), kRed);

    // A hidden child no longer covers its parent or its sibling once they repaint.
    ShowWindow(above, SW_HIDE);
    InvalidateRect(window, nullptr, TRUE);
    InvalidateRect(below, nullptr, TRUE);
    PaintAll();
    EXPECT_EQ(Shown(window, 100, 50), kBlue);
    EXPECT_EQ(Shown(window, 140, 85), kRed);

    const auto png = std::filesystem::temp_directory_path() / ("vemo-paint-" + std::to_string(getpid()) + ".png");
    EXPECT_TRUE(SaveWindowPng(window, png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);
  });
}

TEST_F(Paint, GetDcDrawsOutsidePaintingAndShowsOnRelease) {
  InChild([] {
    WNDCLASS top{};
    top.lpfnWndProc = DefWindowProc;
    top.lpszClassName = L"PlainTop";
    ASSERT_TRUE(RegisterClass(&top));
    HWND window =
        CreateWindowEx(0, L"PlainTop", L"Top", WS_POPUP | WS_VISIBLE, 0, 0, 64, 32, nullptr, nullptr, nullptr, nullptr);
    PaintAll();
    HDC hdc = GetDC(window);
    ASSERT_NE(hdc, nullptr);
    SetPixel(hdc, 5, 6, kBlue);
    ReleaseDC(window, hdc);
    EXPECT_EQ(Shown(window, 5, 6), kBlue);
    HDC memory = GetDC(nullptr);
    EXPECT_NE(memory, nullptr);
    ReleaseDC(nullptr, memory);
  });
}

HWND HiddenChild(HWND parent, RECT r, COLORREF colour) {
  HWND child = Child(parent, r, colour);
  ShowWindow(child, SW_HIDE);
  return child;
}

// A dialog builds and draws its controls before it shows: whatever they painted then reached no
// screen, so showing the window must repaint it and everything visible inside it.
TEST_F(Paint, ShowingAHiddenTopLevelWindowRepaintsItsChildrenAndGrandchildren) {
  struct Case {
    const char* name;
    bool by_set_window_pos;
  };
  for (const Case& c : {Case{"ShowWindow", false}, Case{"SetWindowPos", true}}) {
    SCOPED_TRACE(c.name);
    InChild([&c] {
      RegisterRedTopAndSolidChild();
      HWND window = CreateWindowEx(0, L"RedTop", L"Top", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(window, nullptr);
      HWND child = Child(window, {10, 10, 110, 60}, kBlue);
      HWND grandchild = Child(child, {50, 20, 90, 45}, kGreen);
      HWND hidden = HiddenChild(window, {150, 10, 190, 90}, kBlue);
      ASSERT_TRUE(child && grandchild && hidden);

      // Painted (and validated) while nothing shows; drawing through a DC reaches no screen either.
      PaintAll();
      HDC hdc = GetDC(child);
      ASSERT_NE(hdc, nullptr);
      RECT all{0, 0, 100, 50};
      HBRUSH green = CreateSolidBrush(kGreen);
      FillRect(hdc, &all, green);
      DeleteObject(green);
      ReleaseDC(child, hdc);
      EXPECT_EQ(Shown(window, 20, 20), RGB(0, 0, 0));
      EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));

      if (c.by_set_window_pos) {
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
      } else {
        ShowWindow(window, SW_SHOW);
      }
      PaintAll();
      EXPECT_EQ(Shown(window, 2, 2), kRed);
      EXPECT_EQ(Shown(window, 20, 20), kBlue);
      EXPECT_EQ(Shown(window, 70, 40), kGreen);  // the grandchild, at (60,30) in the top-level window
      EXPECT_EQ(Shown(window, 170, 50), kRed);   // a child still hidden shows nothing of its own
    });
  }
}

TEST_F(Paint, ShowingAHiddenChildInAVisibleParentRepaintsItAndItsChildren) {
  InChild([] {
    RegisterRedTopAndSolidChild();
    HWND window =
        CreateWindowEx(0, L"RedTop", L"Top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HWND child = HiddenChild(window, {10, 10, 110, 60}, kBlue);
    HWND grandchild = Child(child, {50, 20, 90, 45}, kGreen);
    ASSERT_TRUE(child && grandchild);
    InvalidateRect(grandchild, nullptr, TRUE);
    PaintAll();
    EXPECT_EQ(Shown(window, 20, 20), kRed);
    EXPECT_EQ(Shown(window, 70, 40), kRed);

    ShowWindow(child, SW_SHOW);
    PaintAll();
    EXPECT_EQ(Shown(window, 20, 20), kBlue);
    EXPECT_EQ(Shown(window, 70, 40), kGreen);

    // Showing a window that is already visible repaints nothing.
    ShowWindow(child, SW_SHOW);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(grandchild, nullptr, FALSE));
  });
}

TEST_F(Paint, HidingAChildRepaintsWhatLayBeneathItWithoutBeingAsked) {
  InChild([] {
    RegisterRedTopAndSolidChild();
    constexpr COLORREF kYellow = RGB(255, 255, 0);
    HWND window =
        CreateWindowEx(0, L"RedTop", L"Top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HWND above = Child(window, {80, 40, 150, 90}, kGreen);
    HWND below = Child(window, {10, 10, 110, 60}, kBlue);
    HWND inner = Child(below, {80, 35, 95, 48}, kYellow);  // (90,45)-(105,58) in the top-level window
    ASSERT_TRUE(above && below && inner);
    PaintAll();
    ASSERT_EQ(Shown(window, 95, 50), kGreen);

    ShowWindow(above, SW_HIDE);
    PaintAll();
    EXPECT_EQ(Shown(window, 95, 50), kYellow);  // a child of the sibling beneath
    EXPECT_EQ(Shown(window, 108, 55), kBlue);   // the sibling beneath
    EXPECT_EQ(Shown(window, 140, 85), kRed);    // the parent
  });
}

// A top-level window that goes out of the way of another leaves the part it covered to be painted
// again, the controls there included; the rest of the window below is left alone.
TEST_F(Paint, ATopLevelWindowThatHidesMovesOrGoesRepaintsWhatItUncovered) {
  enum class Away { Hide, Move, Destroy };
  for (const Away away : {Away::Hide, Away::Move, Away::Destroy}) {
    SCOPED_TRACE(static_cast<int>(away));
    InChild([away] {
      RegisterRedTopAndSolidChild();
      constexpr COLORREF kYellow = RGB(255, 255, 0);
      HWND window = CreateWindowEx(0, L"RedTop", L"Below", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
      ASSERT_NE(window, nullptr);
      HWND control = Child(window, {20, 100, 280, 124}, kBlue);
      HWND popup = CreateWindowEx(0, L"SolidChild", L"Above", WS_POPUP | WS_VISIBLE, 20, 110, 100, 60, window, nullptr,
                                  nullptr, nullptr);
      ASSERT_TRUE(control && popup);
      SetWindowLongPtr(popup, GWLP_USERDATA, static_cast<LONG_PTR>(kGreen));
      PaintAll();
      ASSERT_EQ(Shown(window, 50, 118), kBlue);

      // What the control would paint now; only a repaint shows it.
      SetWindowLongPtr(control, GWLP_USERDATA, static_cast<LONG_PTR>(kYellow));
      switch (away) {
        case Away::Hide: ShowWindow(popup, SW_HIDE); break;
        case Away::Move: SetWindowPos(popup, nullptr, 150, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
        case Away::Destroy: DestroyWindow(popup); break;
      }
      PaintAll();
      EXPECT_EQ(Shown(window, 50, 118), kYellow) << "the control under the pop-up was not repainted";
      EXPECT_EQ(Shown(window, 119, 123), kYellow);
      EXPECT_EQ(Shown(window, 200, 118), kBlue) << "more than the uncovered part was repainted";
    });
  }
}

}  // namespace
}  // namespace vemo::win::testing
