/*
 * Paints the keyboard from the state of a SipKeyboard, without changing it. PaintKeyboard fills
 * the background, sets up the font and text colours once, and then draws the candidate row and the
 * keys with them. Positions come from the same rectangles that Tap tests, so what is seen and what
 * is hit agree.
 */
#include "painter.h"

#include <string>

#include <gdi/drawutil.h>
#include <gdi/gdi.h>
#include <win/window.h>

namespace vemo::sip {

namespace {

constexpr int kKeyGap = 2;
// A negative height asks for the height of the characters, not of the whole line cell.
constexpr int kFontHeight = -20;

// A font selected into a DC for a scope.
class ScopedFont {
 public:
  // Members are initialised in the order they are declared, so font_ must stay ahead of old_,
  // which selects it.
  ScopedFont(HDC hdc, int height)
      : hdc_(hdc),
        font_(CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial")),
        old_(font_ ? SelectObject(hdc, font_) : nullptr) {}
  ~ScopedFont() {
    // The old font goes back first, because a font should not be deleted while it is selected into
    // a DC.
    if (old_) SelectObject(hdc_, old_);
    if (font_) DeleteObject(font_);
  }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

 private:
  HDC hdc_;
  HFONT font_;
  HGDIOBJ old_;
};

std::wstring CaptionOf(const SipKey& key, const SipKeyboard& keyboard) {
  switch (key.kind) {
    case SipKeyKind::kChar: return std::wstring(1, keyboard.shift() ? ShiftedChar(key.ch) : key.ch);
    case SipKeyKind::kShift: return L"Shift";
    case SipKeyKind::kBack: return L"Back";
    case SipKeyKind::kEnter: return L"Enter";
    case SipKeyKind::kSpace: return L"Space";
    case SipKeyKind::kNextLayout: return LayoutName(keyboard.layout());
    case SipKeyKind::kHide: return L"Hide";
  }
  return {};
}

// rect is a copy, since DrawText takes a pointer it may write through.
void DrawCaption(HDC hdc, const std::wstring& text, RECT rect, UINT align) {
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rect,
           align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void PaintCandidateRow(HDC hdc, const SipKeyboard& keyboard) {
  FillSolidRect(hdc, RECT{0, 0, kSipWidth, kCandidateRowHeight}, kCandidateRowColour);
  RECT composition = CompositionRect();
  composition.left += 6;
  DrawCaption(hdc, keyboard.Composition(), composition, DT_LEFT);
  const std::vector<std::wstring> candidates = keyboard.VisibleCandidates();
  for (std::size_t cell = 0; cell < candidates.size(); ++cell) {
    DrawCaption(hdc, candidates[cell], CandidateRect(static_cast<int>(cell)), DT_CENTER);
  }
  // The page buttons show only when Page() would act on them.
  if (keyboard.CanPage(-1)) DrawCaption(hdc, L"<", PagePreviousRect(), DT_CENTER);
  if (keyboard.CanPage(1)) DrawCaption(hdc, L">", PageNextRect(), DT_CENTER);
}

}  // namespace

void PaintKeyboard(HDC hdc, const SipKeyboard& keyboard) {
  FillSolidRect(hdc, RECT{0, 0, kSipWidth, kSipHeight}, kBackgroundColour);
  ScopedFont font(hdc, kFontHeight);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, kCaptionColour);
  PaintCandidateRow(hdc, keyboard);
  for (const SipKey& key : keyboard.keys()) {
    RECT cap = key.rect;
    // Only the drawn cap shrinks: a 64 by 36 key shows as 60 by 32, but a tap in the gap still
    // hits the key.
    InflateRect(&cap, -kKeyGap, -kKeyGap);
    const bool active = key.kind == SipKeyKind::kShift && keyboard.shift();
    FillSolidRect(hdc, cap, active ? kActiveKeyColour : kKeyColour);
    DrawCaption(hdc, CaptionOf(key, keyboard), cap, DT_CENTER);
  }
}

}  // namespace vemo::sip
