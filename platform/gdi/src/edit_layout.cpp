// The editing layout keeps its own pango layout (the engine's shared one is reset by every other
// text call) on the engine's context for this thread, with each paragraph free to pick its own
// direction.
#include <gdi/edit_layout.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dc.h"
#include "text_engine.h"

namespace vemo::gdi {

namespace {

struct Line {
  PangoLayoutLine* line;
  int start;  // characters
  int end;
  int box_x;  // pango units: the left of the line's logical box in layout coordinates
  int own_x;  // pango units: the same left in the line's own coordinates
  int width;  // pango units
  bool rtl;
};

}  // namespace

struct EditLayout::Impl {
  const ResolvedFont* font = nullptr;
  PangoLayout* layout = nullptr;
  std::vector<int> byte_of;  // byte offset of each character, and of the end
  std::vector<Line> lines;

  ~Impl() {
    if (layout) g_object_unref(layout);
  }

  int Pixels(double units) const { return static_cast<int>(std::lround(units * font->scaleX / PANGO_SCALE)); }
  int Units(int pixels) const { return static_cast<int>(std::lround(pixels / font->scaleX * PANGO_SCALE)); }
  int Length() const { return static_cast<int>(byte_of.size()) - 1; }
  int Clamp(int index) const { return std::clamp(index, 0, Length()); }
  int CharOf(int byte) const {
    const auto it = std::lower_bound(byte_of.begin(), byte_of.end(), byte);
    return static_cast<int>(it - byte_of.begin());
  }
  int LineOf(int index) const {
    int line = 0, x = 0;
    pango_layout_index_to_line_x(layout, byte_of[static_cast<std::size_t>(Clamp(index))], FALSE, &line, &x);
    return std::clamp(line, 0, static_cast<int>(lines.size()) - 1);
  }
};

EditLayout::EditLayout(HDC hdc, std::wstring_view text, int wrap_width, bool single_line)
    : impl_(std::make_unique<Impl>()) {
  TextEngine& engine = TextEngine::forThisThread();
  const DeviceContext* dc = findDc(hdc);
  LOGFONTW fallback{};
  const LOGFONTW& logfont = dc ? dc->state.font->logFont : fallback;
  impl_->font = &engine.resolve(logfont);
  impl_->layout = pango_layout_new(pango_layout_get_context(engine.layout(*impl_->font)));
  PangoLayout* layout = impl_->layout;
  pango_layout_set_auto_dir(layout, TRUE);
  pango_layout_set_font_description(layout, impl_->font->description);
  pango_layout_set_single_paragraph_mode(layout, single_line);
  if (wrap_width > 0 && !single_line) {
    pango_layout_set_width(layout, std::max(1, impl_->Units(wrap_width)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }

  std::string utf8;
  impl_->byte_of.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    impl_->byte_of.push_back(static_cast<int>(utf8.size()));
    utf8 += toUtf8(text.substr(i, 1));
  }
  impl_->byte_of.push_back(static_cast<int>(utf8.size()));
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));

  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    PangoRectangle in_layout, own;
    pango_layout_iter_get_line_extents(iter, nullptr, &in_layout);
    pango_layout_line_get_extents(line, nullptr, &own);
    impl_->lines.push_back(Line{line, impl_->CharOf(line->start_index), impl_->CharOf(line->start_index + line->length),
                                in_layout.x, own.x, in_layout.width, line->resolved_dir == PANGO_DIRECTION_RTL});
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

EditLayout::~EditLayout() = default;

int EditLayout::TextLength() const { return impl_->Length(); }
int EditLayout::LineCount() const { return static_cast<int>(impl_->lines.size()); }
int EditLayout::LineHeight() const { return impl_->font->metrics.tmHeight; }

namespace {
const Line& LineAt(const std::vector<Line>& lines, int line) {
  return lines[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(lines.size()) - 1))];
}
}  // namespace

int EditLayout::LineStart(int line) const { return LineAt(impl_->lines, line).start; }
int EditLayout::LineEnd(int line) const { return LineAt(impl_->lines, line).end; }
int EditLayout::LineWidth(int line) const { return impl_->Pixels(LineAt(impl_->lines, line).width); }
bool EditLayout::LineIsRightToLeft(int line) const { return LineAt(impl_->lines, line).rtl; }
int EditLayout::LineOf(int index) const { return impl_->LineOf(index); }

int EditLayout::CaretX(int index) const {
  PangoRectangle strong;
  pango_layout_get_cursor_pos(impl_->layout, impl_->byte_of[static_cast<std::size_t>(impl_->Clamp(index))], &strong,
                              nullptr);
  return impl_->Pixels(strong.x - LineAt(impl_->lines, impl_->LineOf(index)).box_x);
}

int EditLayout::IndexAt(int line, int x) const {
  const Line& l = LineAt(impl_->lines, line);
  int byte = 0, trailing = 0;
  pango_layout_line_x_to_index(l.line, impl_->Units(x) + l.own_x, &byte, &trailing);
  const int index = std::clamp(impl_->CharOf(byte) + trailing, l.start, std::max(l.start, l.end));
  return SnapToCaretIndex(index);
}

int EditLayout::SnapToCaretIndex(int index) const {
  int count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(impl_->layout, &count);
  index = impl_->Clamp(index);
  while (index > 0 && index < count && !attrs[index].is_cursor_position) --index;
  return index;
}

int EditLayout::NextCaretIndex(int index, bool forward) const {
  int count = 0;
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(impl_->layout, &count);
  const int length = impl_->Length();
  index = impl_->Clamp(index);
  if (forward) {
    do ++index;
    while (index < length && index < count && !attrs[index].is_cursor_position);
  } else {
    do --index;
    while (index > 0 && index < count && !attrs[index].is_cursor_position);
  }
  return impl_->Clamp(index);
}

void EditLayout::DrawLine(HDC hdc, int line, int x, int y, int sel_start, int sel_end, COLORREF sel_text,
                          COLORREF sel_back) const {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !dc->drawable()) return;
  const Line& l = LineAt(impl_->lines, line);
  const ResolvedFont& font = *impl_->font;
  CairoScope scope(*dc);
  cairo_t* cr = scope.get();
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  auto show = [&](COLORREF colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y + font.metrics.tmAscent);
    if (font.scaleX != 1.0) cairo_scale(cr, font.scaleX, 1.0);
    cairo_move_to(cr, -static_cast<double>(l.own_x) / PANGO_SCALE, 0);
    setSourceColour(cr, colour);
    pango_cairo_show_layout_line(cr, l.line);
    cairo_restore(cr);
  };
  show(dc->state.textColour);

  const int from = std::max(sel_start, l.start);
  const int to = std::min(sel_end, l.end);
  if (from >= to) return;
  int* ranges = nullptr;
  int count = 0;
  pango_layout_line_get_x_ranges(l.line, impl_->byte_of[static_cast<std::size_t>(from)],
                                 impl_->byte_of[static_cast<std::size_t>(to)], &ranges, &count);
  const int height = font.metrics.tmHeight;
  cairo_save(cr);
  for (int i = 0; i < count; ++i) {
    const int left = x + impl_->Pixels(ranges[2 * i] - l.box_x);
    const int right = x + impl_->Pixels(ranges[2 * i + 1] - l.box_x);
    cairo_rectangle(cr, left, y, right - left, height);
  }
  g_free(ranges);
  cairo_clip_preserve(cr);
  setSourceColour(cr, sel_back);
  cairo_fill(cr);
  show(sel_text);
  cairo_restore(cr);
}

}  // namespace vemo::gdi
