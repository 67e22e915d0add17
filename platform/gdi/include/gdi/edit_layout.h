// Text laid out for editing: the lines it breaks into, where the caret stands before a character,
// which character a point hits, and drawing a line with part of it highlighted. Caret positions
// come from the layout itself, so joined scripts, combining marks and right-to-left runs put the
// caret where the glyphs really are.
//
// Indexes count the wchar_t characters of the text. Horizontal positions are pixels from the left
// edge of the line's own box (its laid-out width). Each paragraph takes its direction from its
// first strong character: a Hebrew paragraph reads right to left and reports itself as such.
// Where a line's box goes is its owner's choice: the box is as wide as its text, so aligning it
// never depends on the direction.
#pragma once

#include <memory>
#include <string_view>

#include <base/wintypes.h>

namespace vemo::gdi {

class EditLayout {
 public:
  // Laid out in the font selected into hdc. wrap_width > 0 breaks lines at words to fit that many
  // pixels; otherwise lines break only at line breaks ("\r\n", "\n", "\r"), or never when
  // single_line (a line break then shows as a character). Paragraphs that before laid out in the
  // same font and width are taken over from it instead of being laid out again, which keeps a
  // change to a long text as cheap as the paragraphs it touched.
  EditLayout(HDC hdc, std::wstring_view text, int wrap_width, bool single_line, const EditLayout* before = nullptr);
  ~EditLayout();
  EditLayout(const EditLayout&) = delete;
  EditLayout& operator=(const EditLayout&) = delete;

  int TextLength() const;
  int LineCount() const;   // at least 1
  int LineHeight() const;  // the font's cell height; lines are this far apart
  // The line's characters are [LineStart, LineEnd); LineEnd leaves out the line break itself.
  int LineStart(int line) const;
  int LineEnd(int line) const;
  int LineWidth(int line) const;
  bool LineIsRightToLeft(int line) const;
  // The line the caret stands on before the character at index (after the last: the last line).
  int LineOf(int index) const;
  // The caret's x before the character at index, within the box of LineOf(index).
  int CaretX(int index) const;
  // The caret position nearest to x on the line.
  int IndexAt(int line, int x) const;
  // The next caret position after (or before) index: whole clusters, and "\r\n" counts as one.
  int NextCaretIndex(int index, bool forward) const;
  // The nearest caret position at or before index.
  int SnapToCaretIndex(int index) const;

  // Draws the line with its box's top left at (x, y) in the DC's text colour, transparently; the
  // characters in [sel_start, sel_end) on sel_back in sel_text.
  void DrawLine(HDC hdc, int line, int x, int y, int sel_start, int sel_end, COLORREF sel_text,
                COLORREF sel_back) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vemo::gdi
