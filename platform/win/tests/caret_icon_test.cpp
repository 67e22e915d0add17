// The caret shows inverted over a window's pixels, follows SetCaretPos, hides and shows as it counts, and
// survives the window's own painting; window icons are kept by WM_SETICON and given back by WM_GETICON.
#include <gdi/gdi.h>
#include <win/headless.h>
#include <win/paint.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

HWND WhiteWindow() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"WhiteTop";
  wc.hbrBackground = CreateSolidBrush(kWhite);
  RegisterClass(&wc);
  HWND window = CreateWindowEx(0, L"WhiteTop", L"Caret", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr,
                               nullptr, nullptr);
  PaintAll();
  return window;
}

class CaretAndIcon : public SessionTest {};

TEST_F(CaretAndIcon, CaretInvertsWhereItStandsAndNowhereElse) {
  InChild([] {
    HWND window = WhiteWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(CreateCaret(window, nullptr, 1, 40));
    ASSERT_TRUE(SetCaretPos(12, 10));
    EXPECT_EQ(Shown(window, 12, 20), kWhite) << "a new caret starts hidden";
    ASSERT_TRUE(ShowCaret(window));
    EXPECT_EQ(Shown(window, 12, 10), kBlack);
    EXPECT_EQ(Shown(window, 12, 49), kBlack);
    EXPECT_EQ(Shown(window, 12, 50), kWhite);
    EXPECT_EQ(Shown(window, 13, 20), kWhite);

    SetCaretPos(30, 10);  // moves: the old place is clean again
    EXPECT_EQ(Shown(window, 12, 20), kWhite);
    EXPECT_EQ(Shown(window, 30, 20), kBlack);

    // The window repaints under it: the caret stays, drawn once.
    InvalidateRect(window, nullptr, TRUE);
    PaintAll();
    EXPECT_EQ(Shown(window, 30, 20), kBlack);
    EXPECT_EQ(Shown(window, 12, 20), kWhite);

    // Hiding counts: two hides need two shows.
    HideCaret(window);
    HideCaret(window);
    EXPECT_EQ(Shown(window, 30, 20), kWhite);
    ShowCaret(window);
    EXPECT_EQ(Shown(window, 30, 20), kWhite);
    ShowCaret(window);
    EXPECT_EQ(Shown(window, 30, 20), kBlack);
    POINT at{};
    EXPECT_TRUE(GetCaretPos(&at));
    EXPECT_EQ(at.x, 30);

    EXPECT_FALSE(ShowCaret(reinterpret_cast<HWND>(0x7777)));  // not the caret's window
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(Shown(window, 30, 20), kWhite);
    EXPECT_FALSE(SetCaretPos(1, 1));
    DestroyWindow(window);
  });
}

TEST_F(CaretAndIcon, WindowKeepsItsIcons) {
  InChild([] {
    HWND window = WhiteWindow();
    ASSERT_NE(window, nullptr);
    HBITMAP big = CreateBitmap(48, 48, 1, 32, nullptr);
    HBITMAP small = CreateBitmap(32, 32, 1, 32, nullptr);
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(window, WM_GETICON, ICON_BIG, 0)), big);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(window, WM_GETICON, ICON_SMALL, 0)), small);
    // Replacing one gives the old one back to its owner.
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(window, WM_SETICON, ICON_BIG, 0)), big);
    DestroyWindow(window);
    DeleteObject(big);
    DeleteObject(small);
  });
}

}  // namespace
}  // namespace vemo::win::testing
