/*
 * Draws a text inside a rectangle of a window that belongs to someone else: the setters store a
 * value and mark that rectangle as out of date, and the new look appears once the owner calls Draw
 * with its DC.
 */
#include "gui/cool_static.h"

#include <win/window.h>

#include "gui/draw.h"

void CCoolStatic::Init(HWND owner, RECT* rect, CDC* background, COLORREF textColor, CFont* font) {
  owner_ = owner;
  if (rect) rect_ = *rect;
  background_ = background;
  textColor_ = textColor;
  font_ = font;
}

void CCoolStatic::SetText(const CString& text) {
  text_ = text;
  Invalidate();
}

void CCoolStatic::SetTextColor(COLORREF color) {
  textColor_ = color;
  Invalidate();
}

void CCoolStatic::SetBkColor(COLORREF color) {
  bkColor_ = color;
  Invalidate();
}

void CCoolStatic::Invalidate() {
  // A null window would stand for every window on the screen.
  if (owner_) ::InvalidateRect(owner_, &rect_, FALSE);
}

void CCoolStatic::Draw(CDC* dc) {
  if (!dc || !dc->GetSafeHdc()) return;
  dc->SetBkMode(TRANSPARENT);
  CFont* previous = font_ ? dc->SelectObject(font_) : nullptr;
  dc->SetTextColor(textColor_);
  // A copy, so that drawing cannot change the stored rectangle.
  RECT rect = rect_;
  DrawAutoText(dc->GetSafeHdc(), text_.GetString(), &rect, format_);
  if (previous) dc->SelectObject(previous);
}
