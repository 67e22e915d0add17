// One paragraph of an editing layout: its text without the line break, laid out on its own pango
// layout. Paragraphs are immutable once made, so that a layout made after a change can take over
// every paragraph the change did not touch.
#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vemo::gdi {

class TextEngine;
struct ResolvedFont;

// Indexes are the paragraph's own, counted from its first character.
struct ParagraphLine {
  PangoLayoutLine* line;
  int start;  // characters
  int end;
  int box_x;  // pango units: the left of the line's logical box in layout coordinates
  int own_x;  // pango units: the same left in the line's own coordinates
  int width;  // pango units
  bool rtl;
};

// How a paragraph was laid out besides its text and font.
struct ParagraphSetting {
  PangoDirection inherited;  // taken when it has no strong character
  bool after_break;          // not the first paragraph of its text
  int wrap_width;            // pixels; 0 when lines break only at line breaks
  bool single_line;
};

// It is laid out as it stands inside a longer text, between the break before it (if any) and its
// own: a combining mark at its start then shapes as it does after a break rather than as the
// first character of a text, and pango breaks the last paragraph of a text into lines several
// times more slowly than the others.
struct Paragraph {
  Paragraph(std::wstring_view paragraph, const ParagraphSetting& setting, TextEngine& engine, const ResolvedFont& font);
  ~Paragraph();
  Paragraph(const Paragraph&) = delete;
  Paragraph& operator=(const Paragraph&) = delete;

  int Length() const { return static_cast<int>(text.size()); }
  // The direction that a paragraph without a strong character after this one takes.
  PangoDirection Resolved() const { return own_dir == PANGO_DIRECTION_NEUTRAL ? context_dir : own_dir; }
  int CharOf(int byte) const;
  int LineOf(int index) const;
  bool IsCaretIndex(int index) const;

  const std::wstring text;
  const PangoDirection own_dir;      // from its first strong character; neutral without one
  const PangoDirection context_dir;  // what it takes when neutral
  const bool after_break;
  PangoLayout* layout = nullptr;
  std::vector<int> byte_of;  // byte offset in the layout of each character, and of the end
  std::vector<ParagraphLine> lines;
  int lines_before = 0;  // the empty line of the break before it
  const PangoLogAttr* attrs = nullptr;
  int attr_count = 0;
};

// The direction of the first strong character; neutral without one. The rule pango applies to
// each paragraph of a layout with automatic direction.
PangoDirection BaseDirection(std::wstring_view text);

// Paragraphs already laid out, found by their text and how they would be laid out. Holds views of
// the paragraphs' own texts, so it lives no longer than the paragraphs it was given.
class ParagraphStore {
 public:
  void Add(const std::shared_ptr<const Paragraph>& paragraph);
  // The stored paragraph that lays out text as the setting would; null when there is none.
  std::shared_ptr<const Paragraph> Find(std::wstring_view text, PangoDirection inherited, bool after_break) const;

 private:
  struct Key {
    std::wstring_view text;
    bool after_break;
    PangoDirection neutral_dir;  // neutral for a paragraph with a strong character: any will do
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, std::shared_ptr<const Paragraph>, Hash> paragraphs_;
};

}  // namespace vemo::gdi
