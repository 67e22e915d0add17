// CImageButton: state, taps and keys. Drawing is in image_button_draw.cpp.
#include <manager/home/image_button.h>

// The owner handle is only remembered, not owned. With a null owner the button still tracks its
// state, but PostCommand and Repaint do nothing, so it can be used without a window.
void CImageButton::Create(const wchar_t* text, HWND owner, UINT id, const RECT& rect) {
  SetText(text);
  owner_ = owner;
  id_ = id;
  rect_ = rect;
}

void CImageButton::SetText(const wchar_t* text) {
  text_ = text ? text : L"";
  if (text_.size() > kMaxText) text_.resize(kMaxText);
}

void CImageButton::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  // Dropping the press here means a release that arrives after hiding finds IsPressed false and
  // sends no command.
  if (!visible_) state_ &= ~IBSTATE_PRESSED;
  Repaint();
}

void CImageButton::SetFocus(bool focused) {
  const UINT before = state_;
  if (focused) {
    state_ |= IBSTATE_FOCUSED;
  } else {
    state_ &= ~IBSTATE_FOCUSED;
  }
  if (before != state_) Repaint();
}

void CImageButton::SetBitmaps(HBITMAP normal, HBITMAP focus) {
  CDC screen;
  screen.Attach(::CreateCompatibleDC(nullptr));
  if (normal) {
    normal_.Create(&screen);
    normal_.LoadBitmapW(normal);
  } else {
    normal_.Release();
  }
  if (focus) {
    focus_.Create(&screen);
    focus_.LoadBitmapW(focus);
  } else {
    focus_.Release();
  }
  ::DeleteDC(screen.Detach());
  imageSize_ = CSize(normal_.GetWidth(), normal_.GetHeight());
}

bool CImageButton::OnLButtonDown(POINT point) {
  if (!visible_) return false;
  if (rect_.PtInRect(point)) {
    state_ |= IBSTATE_PRESSED;
    Repaint();
    return true;
  }
  // A tap elsewhere while a press is still held clears that press and counts as handled, so its
  // later release sends nothing.
  if (IsPressed()) {
    state_ &= ~IBSTATE_PRESSED;
    Repaint();
    return true;
  }
  return false;
}

bool CImageButton::OnLButtonUp(POINT point) {
  if (!IsPressed()) return false;
  // A press that slid off the button and was released outside sends nothing.
  if (visible_ && rect_.PtInRect(point)) PostCommand();
  state_ &= ~IBSTATE_PRESSED;
  Repaint();
  return true;
}

bool CImageButton::OnKeyDown(UINT key) {
  if (!visible_ || key != VK_RETURN || (style_ & CBSTYLE_NOENTER)) return false;
  PostCommand();
  return true;
}

void CImageButton::PostCommand() const {
  // The click is posted, not sent: the owner handles it from its message loop, after OnLButtonUp
  // has already cleared the press.
  if (owner_) ::PostMessage(owner_, WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED), 0);
}

void CImageButton::Repaint() const {
  // FALSE asks for no background erase, since Draw goes over the old pixels and an erase in
  // between would show as flicker.
  if (owner_) ::InvalidateRect(owner_, &rect_, FALSE);
}
