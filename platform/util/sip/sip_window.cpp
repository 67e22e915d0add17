/*
 * Runs the keyboard's window and connects it to the SipKeyboard. Messages reach Handle through the
 * object pointer kept in the window's user data; taps go to SipKeyboard::Tap, which types back
 * through TypeChar and TypeKey of this same object. Those post messages to the window that Target
 * finds at that moment. The window never takes the activation itself, so the focus stays with the
 * program being typed into.
 */
#include "sip_window.h"

#include <gdi/gdi.h>
#include <win/paint.h>
#include <win/win.h>

#include "painter.h"
#include "sip_protocol.h"

namespace vemo::sip {

namespace {

// Key data of a key going up (previous state down, transition), as a display would send it.
constexpr LPARAM kKeyUpData = static_cast<LPARAM>(0xC0000001u);

// The painting of one frame, drawn off screen and copied in one piece so that it never flickers.
class OffscreenFrame {
 public:
  // old_ is set only when both the DC and the bitmap were made, and so serves as the sign that the
  // frame can be used.
  explicit OffscreenFrame(HDC target)
      : target_(target),
        dc_(CreateCompatibleDC(target)),
        bitmap_(CreateCompatibleBitmap(target, kSipWidth, kSipHeight)),
        old_(dc_ && bitmap_ ? SelectObject(dc_, bitmap_) : nullptr) {}
  // The copy to the target happens here, when the frame goes out of scope. The bitmap is then
  // taken out of the DC before both are deleted.
  ~OffscreenFrame() {
    if (old_) {
      BitBlt(target_, 0, 0, kSipWidth, kSipHeight, dc_, 0, 0, SRCCOPY);
      SelectObject(dc_, old_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
  }
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  HDC dc() const { return old_ ? dc_ : nullptr; }

 private:
  HDC target_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace

SipWindow::SipWindow(std::unique_ptr<SipKeyboard> keyboard) : keyboard_(std::move(keyboard)) {
  WNDCLASS wc;
  wc.lpfnWndProc = &SipWindow::WindowProc;
  wc.lpszClassName = kWindowClass;
  if (!RegisterClass(&wc)) return;
  hwnd_ = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0,
                         kScreenHeight - kSipHeight, kSipWidth, kSipHeight, nullptr, nullptr, nullptr, nullptr);
  // Messages sent during creation arrive before this pointer is set; WindowProc gives them the
  // default handling.
  if (hwnd_) SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

SipWindow::~SipWindow() {
  if (hwnd_ && IsWindow(hwnd_)) {
    // Clearing the pointer first keeps the messages of the destruction away from an object that is
    // going; WindowProc itself then posts the quit message.
    SetWindowLongPtr(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  UnregisterClass(kWindowClass, nullptr);
}

LRESULT SipWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<SipWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self) return self->Handle(msg, wparam, lparam);
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

LRESULT SipWindow::Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case kShowForLanguage: keyboard_->SetLayout(LayoutForLanguage(static_cast<int>(wparam))); return Show() ? 1 : 0;
    case kShowNext: keyboard_->NextLayout(); return Show() ? 1 : 0;
    case kHide: Hide(); return 0;
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign of the coordinates, which LOWORD and HIWORD drop.
      const POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      switch (keyboard_->Tap(point, *this)) {
        case SipKeyboard::Result::kRedraw: InvalidateRect(hwnd_, nullptr, FALSE); break;
        case SipKeyboard::Result::kHide: Hide(); break;
        case SipKeyboard::Result::kNothing: break;
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the painting covers everything
    case WM_PAINT: Paint(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd_, msg, wparam, lparam);
  }
}

bool SipWindow::Show() {
  RECT typedInto{};
  HWND target = Target();
  // Without a target the rectangle stays empty, and SipTopFor then picks the bottom of the screen.
  if (!target || !GetWindowRect(target, &typedInto)) typedInto = RECT{};
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, SipTopFor(typedInto), kSipWidth, kSipHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(hwnd_, nullptr, FALSE);
  return IsWindowVisible(hwnd_);
}

void SipWindow::Hide() {
  // The composition is dropped, so the next showing starts with no letters left over.
  keyboard_->Reset();
  ShowWindow(hwnd_, SW_HIDE);
}

void SipWindow::Paint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd_, &paint);
  if (hdc) {
    // The frame must end before EndPaint, because its destructor still copies into hdc.
    OffscreenFrame frame(hdc);
    if (frame.dc()) PaintKeyboard(frame.dc(), *keyboard_);
  }
  EndPaint(hwnd_, &paint);
}

HWND SipWindow::Target() const {
  GUITHREADINFO info;
  info.cbSize = sizeof(info);
  // Thread 0 stands for the foreground thread, whichever program it belongs to.
  if (!GetGUIThreadInfo(0, &info)) return nullptr;
  HWND target = info.hwndFocus ? info.hwndFocus : info.hwndActive;
  // The keyboard must not type into itself.
  return target == hwnd_ ? nullptr : target;
}

void SipWindow::TypeChar(wchar_t ch) {
  if (HWND target = Target()) PostMessage(target, WM_CHAR, static_cast<WPARAM>(ch), 1);
}

void SipWindow::TypeKey(UINT vk) {
  // The target is looked up once, so the key going down and the key going up reach the same
  // window.
  HWND target = Target();
  if (!target) return;
  PostMessage(target, WM_KEYDOWN, vk, 1);
  PostMessage(target, WM_KEYUP, vk, kKeyUpData);
}

}  // namespace vemo::sip
