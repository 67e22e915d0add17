/*
 * Lays out one paragraph of text with pango and keeps the tables that translate between character
 * indexes and pango's byte offsets, lines and caret positions. The constructor fixes the
 * direction, builds the UTF-8 text together with byte_of, lays it out and collects the lines; the
 * query methods read those results. The store files finished paragraphs under their text and the
 * direction they depended on, so that one can be found instead of being laid out again.
 */
#include "edit_paragraph.h"

#include <algorithm>
#include <cmath>

#include "text_engine.h"

namespace vemo::gdi {

namespace {

PangoDirection FindBaseDirection(std::string_view utf8) {
  // pango's own rule, which has no other public spelling.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  return pango_find_base_dir(utf8.data(), static_cast<int>(utf8.size()));
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

PangoDirection BaseDirection(std::wstring_view text) {
  // The first strong character is nearly always among the first few: a long text is converted
  // only as far as it has to be.
  constexpr std::size_t kChunk = 64;
  // The first chunk that is not neutral decides: with the first letter at index 70, characters
  // 0-63 and 64-127 are converted and the rest is not.
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    const PangoDirection direction = FindBaseDirection(toUtf8(text.substr(at, kChunk)));
    if (direction != PANGO_DIRECTION_NEUTRAL) return direction;
  }
  return PANGO_DIRECTION_NEUTRAL;
}

Paragraph::Paragraph(std::wstring_view paragraph, const ParagraphSetting& setting, TextEngine& engine,
                     const ResolvedFont& font)
    : text(paragraph),
      own_dir(BaseDirection(paragraph)),
      context_dir(setting.inherited),
      after_break(setting.after_break && !setting.single_line) {
  // The leading break shifts every offset by one byte: "aé" gives byte_of 1, 2, 4 after a break
  // and 0, 1, 3 without one.
  std::string utf8 = after_break ? "\n" : "";
  byte_of.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    byte_of.push_back(static_cast<int>(utf8.size()));
    utf8 += toUtf8(std::wstring_view(text).substr(i, 1));
  }
  // The extra entry makes Length() a valid index, namely the caret position after the last
  // character.
  byte_of.push_back(static_cast<int>(utf8.size()));

  layout = pango_layout_new(engine.keptContext(font, context_dir == PANGO_DIRECTION_RTL));
  pango_layout_set_auto_dir(layout, TRUE);
  pango_layout_set_font_description(layout, font.description);
  pango_layout_set_single_paragraph_mode(layout, setting.single_line);
  if (setting.wrap_width > 0 && !setting.single_line) {
    // The width is unscaled before layout: 100 pixels at scaleX 2 become 51200 units. The minimum
    // of 1 keeps a tiny width from rounding to 0.
    pango_layout_set_width(layout,
                           std::max(1, static_cast<int>(std::lround(setting.wrap_width / font.scaleX * PANGO_SCALE))));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  if (!setting.single_line) utf8 += '\n';
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));

  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    // Only the leading break's line starts before the first character. It is counted so that
    // LineOf can subtract it; continue still advances the iterator, because it jumps to the loop
    // condition.
    if (line->start_index < byte_of.front()) {
      ++lines_before;
      continue;
    }
    if (line->start_index > byte_of.back()) break;  // the empty line after its break
    PangoRectangle in_layout, own;
    pango_layout_iter_get_line_extents(iter, nullptr, &in_layout);
    pango_layout_line_get_extents(line, nullptr, &own);
    lines.push_back(ParagraphLine{line, CharOf(line->start_index), CharOf(line->start_index + line->length),
                                  in_layout.x, own.x, in_layout.width, line->resolved_dir == PANGO_DIRECTION_RTL});
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  attrs = pango_layout_get_log_attrs_readonly(layout, &attr_count);
}

// The line pointers and attrs belong to the layout and end with it.
Paragraph::~Paragraph() {
  if (layout) g_object_unref(layout);
}

int Paragraph::CharOf(int byte) const {
  // A byte inside a character maps to the next one: with byte_of 1, 2, 4, byte 3 gives index 2.
  const auto it = std::lower_bound(byte_of.begin(), byte_of.end(), byte);
  return static_cast<int>(it - byte_of.begin());
}

// The index may run from 0 to Length() inclusive.
int Paragraph::LineOf(int index) const {
  int line = 0, x = 0;
  pango_layout_index_to_line_x(layout, byte_of[static_cast<std::size_t>(index)], FALSE, &line, &x);
  return std::clamp(line - lines_before, 0, static_cast<int>(lines.size()) - 1);
}

bool Paragraph::IsCaretIndex(int index) const {
  // The attributes cover the whole layout text, so a leading break takes entry 0.
  const int at = index + (after_break ? 1 : 0);
  return at >= attr_count || attrs[at].is_cursor_position;
}

std::size_t ParagraphStore::Hash::operator()(const Key& key) const {
  return std::hash<std::wstring_view>()(key.text) ^ (static_cast<std::size_t>(key.neutral_dir) << 1) ^
         static_cast<std::size_t>(key.after_break);
}

void ParagraphStore::Add(const std::shared_ptr<const Paragraph>& paragraph) {
  // With a strong character the inherited direction had no effect, so neutral is stored and any
  // later context matches. The key's view stays valid because the mapped pointer keeps the
  // paragraph alive.
  const PangoDirection neutral_dir =
      paragraph->own_dir == PANGO_DIRECTION_NEUTRAL ? paragraph->context_dir : PANGO_DIRECTION_NEUTRAL;
  paragraphs_.emplace(Key{paragraph->text, paragraph->after_break, neutral_dir}, paragraph);
}

// Font, wrap width and single-line mode are not in the key, so the caller must keep them the same
// for everything in one store.
std::shared_ptr<const Paragraph> ParagraphStore::Find(std::wstring_view text, PangoDirection inherited,
                                                      bool after_break) const {
  for (const PangoDirection neutral_dir : {PANGO_DIRECTION_NEUTRAL, inherited}) {
    const auto found = paragraphs_.find(Key{text, after_break, neutral_dir});
    if (found != paragraphs_.end()) return found->second;
  }
  return nullptr;
}

}  // namespace vemo::gdi
