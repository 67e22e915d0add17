// Browser tests run the real modal browser on the main thread of a forked child (headless display,
// private session and root with the default skin) while a driver thread taps, types and reads the
// list, the way a driver's finger and eyes would.
#pragma once

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <base/strings.h>
#include <controls/listview.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <mfc/dialog.h>
#include <mfc/wnd.h>
#include <skins/vemo_skins.h>
#include <support/window_session.h>
#include <win/headless.h>
#include <win/input.h>
#include <win/queue.h>
#include <win/window.h>

#include "browser_layout.h"

namespace vemo::file::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the driver sees and does. Every call is made from the driver thread.
class Driver {
 public:
  // The browser's window once it is shown (null after the time-out).
  HWND WaitForBrowser(std::chrono::milliseconds limit = 5000ms) {
    WaitFor([&] { return (dialog_ = FindBrowser()) != nullptr; }, limit);
    list_ = dialog_ ? ::GetDlgItem(dialog_, kIdList) : nullptr;
    return dialog_;
  }
  static HWND FindBrowser() {
    const HWND found = ::FindWindow(CDialog::kClassName, nullptr);
    return found && ::IsWindowVisible(found) && ::GetDlgItem(found, kIdList) ? found : nullptr;
  }
  HWND dialog() const { return dialog_; }
  HWND list() const { return list_; }

  template <typename Pred>
  static bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  int Count() const { return static_cast<int>(::SendMessage(list_, LVM_GETITEMCOUNT, 0, 0)); }
  std::wstring Name(int i) const {
    wchar_t text[MAX_PATH] = {};
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    ::SendMessage(list_, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  int Image(int i) const {
    LVITEM item{};
    item.iImage = -2;  // stays when the list has no such row
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    ::SendMessage(list_, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
  }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (int i = 0, n = Count(); i < n; ++i) names.push_back(Name(i));
    return names;
  }
  int IndexOf(const std::wstring& name) const {
    for (int i = 0, n = Count(); i < n; ++i) {
      if (Name(i) == name) return i;
    }
    return -1;
  }
  // Waits until the list holds exactly these names, in its order.
  bool WaitForNames(const std::vector<std::wstring>& names, std::chrono::milliseconds limit = 5000ms) const {
    return WaitFor([&] { return Names() == names; }, limit);
  }
  std::wstring Caption(int id) const {
    wchar_t text[100] = {};
    ::GetWindowText(::GetDlgItem(dialog_, id), text, 100);
    return text;
  }
  bool Visible(int id) const { return ::IsWindowVisible(::GetDlgItem(dialog_, id)) != FALSE; }
  bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(dialog_, id)) != FALSE; }

  static void Tap(POINT at) {
    win::InjectMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    win::InjectMouse(WM_LBUTTONUP, at, 0);
  }
  static void TapBox(const Box& box) { Tap(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}); }
  // A tap on an item's icon (screen coordinates: the browser fills the screen).
  void TapItem(int i) const {
    RECT icon{LVIR_ICON, 0, 0, 0};
    ::SendMessage(list_, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&icon));
    Tap(POINT{kList.left + (icon.left + icon.right) / 2, kList.top + (icon.top + icon.bottom) / 2});
  }
  void Select(int i) const {
    LVITEM state;
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    ::SendMessage(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&state));
  }
  int Selected() const { return static_cast<int>(::SendMessage(list_, LVM_GETSELECTEDCOUNT, 0, 0)); }
  static void KeyUp(UINT vk) {
    win::InjectKey(WM_KEYDOWN, vk);
    win::InjectKey(WM_KEYUP, vk);
  }
  // What the browser shows at a point.
  COLORREF Pixel(int x, int y) const {
    const std::uint32_t p = win::CurrentHeadless()->Pixel(dialog_, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Keeps what the browser shows as a PNG in the build's artifacts.
  void SaveShot(const std::string& name) const {
    win::HeadlessBackend::TopLevel top;
    if (!win::CurrentHeadless()->Describe(dialog_, &top) || top.pixels.empty()) return;
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, top.width, top.height);
    auto* data = cairo_image_surface_get_data(shot);
    const int stride = cairo_image_surface_get_stride(shot);
    for (int y = 0; y < top.height; ++y) {
      std::memcpy(data + y * stride, &top.pixels[static_cast<std::size_t>(y * top.width)],
                  static_cast<std::size_t>(top.width) * 4);
    }
    cairo_surface_mark_dirty(shot);
    fs::create_directories(ARTIFACT_DIR);
    cairo_surface_write_to_png(shot, (fs::path(ARTIFACT_DIR) / name).c_str());
    cairo_surface_destroy(shot);
  }
  void Close() const {
    if (dialog_ && ::IsWindow(dialog_)) ::PostMessage(dialog_, WM_CLOSE, 0, 0);
  }

 private:
  HWND dialog_ = nullptr;
  HWND list_ = nullptr;
};

// A window registered as Manager (app 0) that keeps the command codes it is sent.
class CManagerStandIn : public CWnd {
 public:
  std::mutex lock;
  std::vector<WPARAM> codes;

  BOOL Make() {
    if (!CreateEx(0, nullptr, L"manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) return FALSE;
    CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(APP_ID_MANAGER, m_hWnd);
    return TRUE;
  }
  std::vector<WPARAM> Codes() {
    std::lock_guard hold(lock);
    return codes;
  }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_CORE_COMMAND) {
      std::lock_guard hold(lock);
      codes.push_back(wparam);
      return 0;
    }
    return CWnd::WindowProc(msg, wparam, lparam);
  }
};

class BrowserTest : public test::WindowSessionTest {
 protected:
  // Files under the private root ("NAND Flash/Audio/a.mp3"), with some content.
  void Touch(const fs::path& relative, const std::string& content = "data") const {
    session_.WriteFile(relative, content);
  }
  void Folder(const fs::path& relative) const { fs::create_directories(session_.HostPath(relative)); }

  // In a child: the skin in place, `show` on this thread (it returns when the browser ends) and
  // `script` on a driver thread, which closes the browser when it is done.
  void Run(const std::function<int()>& show, const std::function<void(Driver&)>& script) {
    const fs::path home = session_.HostPath("Vemo");
    InChild([&] {
      fs::create_directories(home);
      fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
      fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
      std::atomic<bool> done{false};
      std::thread driver([&] {
        Driver d;
        if (d.WaitForBrowser()) {
          script(d);
        } else {
          ADD_FAILURE() << "the browser never showed";
        }
        done = true;
        // Whatever the script left open ends now, so the modal loop returns.
        Driver::WaitFor([&] {
          const HWND open = Driver::FindBrowser();
          if (open) ::PostMessage(open, WM_CLOSE, 0, 0);
          return open == nullptr;
        });
      });
      show();
      driver.join();
    });
  }
};

}  // namespace vemo::file::testing
