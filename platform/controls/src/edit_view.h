// What an edit shows: its text laid out in its font, where the text box lies in the window, which
// lines are scrolled into view and where each character lands on screen. Made afresh whenever a
// message needs it, since text, font, size and style may all have changed in between.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gdi/edit_layout.h>
#include <win/window.h>

namespace vemo::controls {

// The text and everything about it that outlives a single message.
struct EditText {
  std::wstring text;
  int anchor = 0;  // the selection runs from the anchor to the caret
  int caret = 0;
};

// The last layout made, kept while nothing it depends on changes, and handed to the next one
// so that it lays out only the paragraphs that changed: laying out a long text again for every
// key, append and paint would make typing into it sluggish.
struct LayoutCache {
  std::shared_ptr<const gdi::EditLayout> layout;
  std::wstring text;
  HFONT font = nullptr;
  int wrap_width = 0;
  bool single_line = false;
};

struct EditState {
  EditText current;
  std::optional<EditText> undo;  // what the last change replaced
  int limit = 0;
  HFONT font = nullptr;
  int first_line = 0;  // multi-line: the line at the top of the box
  int scroll_x = 0;    // pixels of the text scrolled off to the left
  bool focused = false;
  bool modified = false;
  bool caret_visible = true;  // the blink phase
  bool dragging = false;
  int thumb_grab = -1;  // while the scroll bar's thumb is dragged: where it was taken, from its top
  mutable LayoutCache cache;
};

// A memory DC with the edit's font selected, for measuring outside WM_PAINT.
class FontDc {
 public:
  explicit FontDc(HFONT font);
  ~FontDc();
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  HDC get() const { return hdc_; }

 private:
  HDC hdc_;
  HGDIOBJ oldFont_ = nullptr;
};

class EditView {
 public:
  // Laid out with the font selected into hdc, which is the state's font (or the default one).
  EditView(HWND hwnd, const EditState& state, HDC hdc);

  const gdi::EditLayout& layout() const { return *layout_; }
  const RECT& box() const { return box_; }
  // The vertical scroll bar of a multi-line edit with WS_VSCROLL; empty without one.
  const RECT& bar() const { return bar_; }
  // The thumb within the bar; empty when all the text fits.
  RECT Thumb(const EditState& state) const;
  // The first line that puts the thumb's top at y.
  int FirstLineForThumbAt(int y) const;
  bool multiline() const;
  int VisibleLines() const;
  // Where the line's box starts, counted from the left of the text (before scrolling).
  int LineOffset(int line) const;
  // Top left on screen of the line's box, for the state's scrolling.
  POINT LineOrigin(const EditState& state, int line) const;
  // The caret position a client point hits.
  int HitTest(const EditState& state, POINT client) const;
  // Scrolls so that the caret is in view, and no further than the text needs.
  void ScrollToCaret(EditState& state) const;
  // Keeps the scrolling within what the text needs, without chasing the caret.
  void ClampScroll(EditState& state) const;

 private:
  DWORD style_;
  RECT bar_;
  RECT box_;
  std::shared_ptr<const gdi::EditLayout> layout_;
};

constexpr int kCaretWidth = 2;

// Answers WM_PAINT.
void PaintEdit(HWND hwnd, EditState& state);
// Wide enough for a finger on the car's screen.
constexpr int kScrollBarWidth = 24;

}  // namespace vemo::controls
