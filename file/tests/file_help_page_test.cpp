// The help page headless: its icon drawn with magenta as see-through, and a long text scrolling
// inside its box from the keyboard.
#include <controls/edit.h>
#include <file/file_system.h>
#include <gdi/gdi.h>
#include <gtest/gtest.h>
#include <win/headless.h>
#include <win/win.h>

#include <chrono>
#include <string>
#include <thread>

#include "file_fixture.h"
#include "file_help_dlg.h"

namespace {

constexpr COLORREF kBackground = 0x94393A;
constexpr std::uint32_t kBackgroundRgb = 0x3A3994;  // the same colour as the display gives it
constexpr std::uint32_t kRed = 0xFF0000;

// A 40 x 40 icon: a magenta frame 10 pixels wide around a red square.
HBITMAP MakeIcon() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP icon = CreateCompatibleBitmap(screen, 40, 40);
  HGDIOBJ old = SelectObject(dc, icon);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool frame = x < 10 || y < 10 || x >= 30 || y >= 30;
      SetPixel(dc, x, y, frame ? 0xFF00FF : 0x0000FF);
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return icon;
}

class HelpPageTest : public vemo::file::testing::FileSessionTest {
 protected:
  // Runs the page in a child of its own while `look` runs on another thread of it with the page's
  // window; `look` closes it. The icon is made in the child too.
  static void WithPage(const std::function<HBITMAP()>& icon, const std::wstring& text,
                       const std::function<void(HWND)>& look) {
    InChild([&] { ShowPage(icon ? icon() : nullptr, text, look); });
  }
  static void ShowPage(HBITMAP icon, const std::wstring& text, const std::function<void(HWND)>& look) {
    std::thread driver([&] {
      HWND page = nullptr;
      for (int i = 0; i < 500 && (page == nullptr || GetDlgItem(page, IDC_FILEHELP_TEXT) == nullptr); ++i) {
        page = FindWindow(CDialog::kClassName, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (page) {
        look(page);
        PostMessage(page, WM_COMMAND, IDCANCEL, 0);
      } else {
        ADD_FAILURE() << "the help page never appeared";
      }
    });
    CFileSystem::ShowHelpDlg(icon, L"Help", text.c_str(), kBackground);
    driver.join();
  }
  // The presented pixel once it has become `want`, or what it is after a second.
  static std::uint32_t PixelWhen(HWND page, int x, int y, std::uint32_t want) {
    std::uint32_t got = 0;
    for (int i = 0; i < 100; ++i) {
      if (auto* display = vemo::win::CurrentHeadless()) got = display->Pixel(page, x, y);
      if (got == want) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
  }
};

TEST_F(HelpPageTest, IconIsDrawnWithMagentaSeeThrough) {
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  // The icon's top left corner lies at (30, 10): its frame shows the page, its middle is red.
  const Probe withIcon[] = {{50, 30, kRed}, {41, 21, kRed}, {31, 11, kBackgroundRgb}, {65, 45, kBackgroundRgb}};
  WithPage(MakeIcon, L"Text", [&](HWND page) {
    for (const Probe& p : withIcon) EXPECT_EQ(PixelWhen(page, p.x, p.y, p.colour), p.colour) << p.x << "," << p.y;
  });
  // Without an icon the same place shows only the page.
  WithPage(nullptr, L"Text", [&](HWND page) { EXPECT_EQ(PixelWhen(page, 50, 30, kBackgroundRgb), kBackgroundRgb); });
}

TEST_F(HelpPageTest, LongTextScrollsInsideItsBox) {
  std::wstring text;
  for (int line = 1; line <= 60; ++line) text += L"Line " + std::to_wstring(line) + L"\r\n";
  WithPage(nullptr, text, [&](HWND page) {
    HWND box = GetDlgItem(page, IDC_FILEHELP_TEXT);
    const LRESULT before = SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    // Twenty lines down with the caret: the view follows it.
    SendMessage(box, WM_SETFOCUS, 0, 0);
    for (int i = 0; i < 20; ++i) SendMessage(box, WM_KEYDOWN, VK_DOWN, 0);
    const LRESULT afterPage = SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    // A tap low on the scroll bar at the box's right edge moves the view on.
    RECT client{};
    GetClientRect(box, &client);
    const LPARAM at = MAKELPARAM(client.right - 6, client.bottom - 40);
    SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(box, WM_LBUTTONUP, 0, at);
    const LRESULT afterDown = SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    // The page is read-only: typing leaves the text as it was.
    SendMessage(box, WM_CHAR, L'x', 1);
    wchar_t start[16] = {};
    GetWindowText(box, start, 16);
    EXPECT_EQ(before, 0);
    EXPECT_GT(afterPage, 0);
    EXPECT_GT(afterDown, afterPage);
    EXPECT_EQ(std::wstring(start).substr(0, 6), L"Line 1");
  });
}

}  // namespace
