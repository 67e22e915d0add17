/*
 * Turns an edit's window size, style, text and scrolling into screen geometry, and back again for
 * touches. Building a view fixes the bar and the text box, then takes the layout from the cache in
 * the state or makes a new one. Drawing, hit testing and scrolling all measure against that same
 * box and layout, so a view must not be kept once text, font, size or style change. The scroll
 * position lives in the state, which only the two scrolling methods alter.
 */
#include "edit_view.h"

#include <algorithm>

#include <controls/edit.h>
#include <gdi/gdi.h>

namespace vemo::controls {
namespace {

constexpr int kTextMargin = 2;

RECT Inside(HWND hwnd, DWORD style) {
  RECT inside;
  GetClientRect(hwnd, &inside);
  if (style & WS_BORDER) InflateRect(&inside, -1, -1);
  return inside;
}

RECT BarRect(HWND hwnd, DWORD style) {
  if (!(style & ES_MULTILINE) || !(style & WS_VSCROLL)) return RECT{};
  RECT bar = Inside(hwnd, style);
  // A window narrower than the bar gets a bar as wide as its inside, not one that sticks out to
  // the left.
  bar.left = std::max(bar.left, bar.right - kScrollBarWidth);
  return bar;
}

RECT TextBox(HWND hwnd, DWORD style) {
  RECT box = Inside(hwnd, style);
  const RECT bar = BarRect(hwnd, style);
  // The bar's strip goes before the margin. A bordered window 200 wide with a bar has its inside
  // at 1 to 199, the bar at 175 to 199 and the text at 3 to 173.
  if (!IsRectEmpty(&bar)) box.right -= kScrollBarWidth;
  InflateRect(&box, -kTextMargin, -kTextMargin);
  // In a tiny window the margins would turn the box inside out; it collapses to an empty one
  // instead, so widths and heights are never negative.
  if (box.right < box.left) box.right = box.left;
  if (box.bottom < box.top) box.bottom = box.top;
  return box;
}

// Zero means no wrapping, so a wrapping edit with no room left must still answer at least 1.
int WrapWidth(DWORD style, const RECT& box) {
  if (!(style & ES_MULTILINE) || (style & ES_AUTOHSCROLL)) return 0;
  return std::max(1, static_cast<int>(box.right - box.left));
}

std::shared_ptr<const gdi::EditLayout> LayoutFor(const EditState& state, HDC hdc, int wrap_width, bool single_line) {
  LayoutCache& cache = state.cache;
  // Everything the layout depends on is compared, the cheap values first and the whole text last.
  if (!cache.layout || cache.font != state.font || cache.wrap_width != wrap_width || cache.single_line != single_line ||
      cache.text != state.current.text) {
    // The old layout is still alive while the new one is built from it; the assignment lets go of
    // it only afterwards.
    cache.layout =
        std::make_shared<const gdi::EditLayout>(hdc, state.current.text, wrap_width, single_line, cache.layout.get());
    cache.text = state.current.text;
    cache.font = state.font;
    cache.wrap_width = wrap_width;
    cache.single_line = single_line;
  }
  return cache.layout;
}

// Rounds down where plain division rounds towards zero; b must be positive. With b = 16, -1 gives
// -1 and -17 gives -2.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

FontDc::FontDc(HFONT font) : hdc_(CreateCompatibleDC(nullptr)) {
  if (font) oldFont_ = SelectObject(hdc_, font);
}

FontDc::~FontDc() {
  // The font is taken out before the DC goes, as GDI asks; the font itself belongs to the caller.
  if (oldFont_) SelectObject(hdc_, oldFont_);
  DeleteDC(hdc_);
}

EditView::EditView(HWND hwnd, const EditState& state, HDC hdc)
    : style_(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE))),
      bar_(BarRect(hwnd, style_)),
      box_(TextBox(hwnd, style_)),
      layout_(LayoutFor(state, hdc, WrapWidth(style_, box_), !(style_ & ES_MULTILINE))) {}

bool EditView::multiline() const { return style_ & ES_MULTILINE; }

int EditView::VisibleLines() const {
  if (!multiline()) return 1;
  // Counts whole lines only, but at least one, so that paging and scrolling always have a line to
  // work with.
  return std::max(1, static_cast<int>(box_.bottom - box_.top) / std::max(1, layout_->LineHeight()));
}

int EditView::LineOffset(int line) const {
  const int free = (box_.right - box_.left) - layout_->LineWidth(line);
  if (free <= 0) return 0;
  // The style places the line's box on the screen whatever its direction: a right-to-left line in
  // a right-aligned edit sits at the right edge; only the characters inside the box run backwards.
  const DWORD align = style_ & (ES_CENTER | ES_RIGHT);
  if (align == ES_CENTER) return free / 2;
  if (align == ES_RIGHT) return free;
  return 0;
}

POINT EditView::LineOrigin(const EditState& state, int line) const {
  return POINT{box_.left - state.scroll_x + LineOffset(line),
               box_.top + (line - state.first_line) * layout_->LineHeight()};
}

int EditView::HitTest(const EditState& state, POINT client) const {
  int line = 0;
  if (multiline()) {
    line = state.first_line + FloorDiv(client.y - box_.top, std::max(1, layout_->LineHeight()));
    line = std::clamp(line, 0, layout_->LineCount() - 1);
  }
  return layout_->IndexAt(line, client.x - LineOrigin(state, line).x);
}

RECT EditView::Thumb(const EditState& state) const {
  const int total = layout_->LineCount();
  const int visible = VisibleLines();
  if (IsRectEmpty(&bar_) || total <= visible) return RECT{};
  const int track = bar_.bottom - bar_.top;
  const int height = std::max(kScrollBarWidth, track * visible / total);
  const int top = bar_.top + (track - height) * state.first_line / (total - visible);
  return RECT{bar_.left, top, bar_.right, top + height};
}

int EditView::FirstLineForThumbAt(int y) const {
  const int total = layout_->LineCount();
  const int visible = VisibleLines();
  const int track = bar_.bottom - bar_.top;
  const int height = std::max(kScrollBarWidth, track * visible / std::max(1, total));
  // With nothing to scroll or no room to travel the answer is the first line, which also keeps the
  // division below from dividing by zero.
  if (total <= visible || track <= height) return 0;
  const int travel = std::clamp(y - static_cast<int>(bar_.top), 0, track - height);
  return (travel * (total - visible) + (track - height) / 2) / (track - height);
}

void EditView::ClampScroll(EditState& state) const {
  const int widest = [&] {
    int w = 0;
    for (int line = 0; line < layout_->LineCount(); ++line) w = std::max(w, layout_->LineWidth(line));
    return w;
  }();
  const int width = box_.right - box_.left;
  // The caret's width is added so that it can still be seen after the last character of the widest
  // line.
  state.scroll_x = std::clamp(state.scroll_x, 0, std::max(0, widest + kCaretWidth - width));
  const int last_top = std::max(0, layout_->LineCount() - VisibleLines());
  state.first_line = multiline() ? std::clamp(state.first_line, 0, last_top) : 0;
}

void EditView::ScrollToCaret(EditState& state) const {
  // Clamped first, so that the steps below move a valid position by the least that shows the
  // caret.
  ClampScroll(state);
  const int caret = state.current.caret;
  const int line = layout_->LineOf(caret);
  if (multiline()) {
    if (line < state.first_line) state.first_line = line;
    if (line >= state.first_line + VisibleLines()) state.first_line = line - VisibleLines() + 1;
  }
  const int x = LineOffset(line) + layout_->CaretX(caret);
  const int width = box_.right - box_.left;
  if (x < state.scroll_x) state.scroll_x = x;
  if (x + kCaretWidth > state.scroll_x + width) state.scroll_x = x + kCaretWidth - width;
  state.scroll_x = std::max(0, state.scroll_x);
  if (WrapWidth(style_, box_) > 0) state.scroll_x = 0;  // wrapped lines never reach past the box
}

}  // namespace vemo::controls
