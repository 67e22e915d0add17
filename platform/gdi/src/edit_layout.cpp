// The editing layout lays out each paragraph on its own pango layout, so that a change re-lays
// out only the paragraphs whose text it touched: the others are taken over from the layout made
// before the change. The layouts sit on contexts that nothing else changes (the engine's shared
// ones are reset by every other text call, which would make pango lay them out again).
#include <gdi/edit_layout.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dc.h"
#include "edit_paragraph.h"
#include "text_engine.h"

namespace vemo::gdi {

namespace {

bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n' || c == 0x2029; }

// The length of the line break at text[at], zero when there is none.
std::size_t BreakLength(std::wstring_view text, std::size_t at) {
  if (at >= text.size() || !IsBreak(text[at])) return 0;
  return text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n' ? 2 : 1;
}

// The paragraphs' texts; a single line is one paragraph whatever it holds.
std::vector<std::wstring_view> SplitParagraphs(std::wstring_view text, bool single_line) {
  if (single_line) return {text};
  std::vector<std::wstring_view> paragraphs;
  for (std::size_t start = 0;;) {
    std::size_t end = start;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    paragraphs.push_back(text.substr(start, end - start));
    const std::size_t brk = BreakLength(text, end);
    if (brk == 0) return paragraphs;
    start = end + brk;
  }
}

}  // namespace

struct EditLayout::Impl {
  // A paragraph where it stands in the whole text.
  struct Placed {
    std::shared_ptr<const Paragraph> paragraph;
    int start;       // its first character in the text
    int first_line;  // its first line among all the lines
  };

  struct LineRef {
    int paragraph;
    int line;
  };

  // Kept alive so that a font cache emptied meanwhile neither leaves it dangling nor lets another
  // font take its place and pass for it.
  std::shared_ptr<const ResolvedFont> font;
  int wrap_width = 0;
  bool single_line = false;
  int length = 0;
  std::vector<Placed> paragraphs;
  std::vector<LineRef> lines;

  int Pixels(double units) const { return static_cast<int>(std::lround(units * font->scaleX / PANGO_SCALE)); }
  int Units(int pixels) const { return static_cast<int>(std::lround(pixels / font->scaleX * PANGO_SCALE)); }
  int Clamp(int index) const { return std::clamp(index, 0, length); }
  // The paragraph that index falls in; a line break belongs to the paragraph it ends.
  int ParagraphOf(int index) const {
    const auto after = std::upper_bound(paragraphs.begin(), paragraphs.end(), Clamp(index),
                                        [](int i, const Placed& p) { return i < p.start; });
    return static_cast<int>(after - paragraphs.begin()) - 1;
  }
  const Placed& At(int paragraph) const { return paragraphs[static_cast<std::size_t>(paragraph)]; }
  // The paragraph's own index for a text index, a line break counting as the paragraph's end.
  int Local(const Placed& p, int index) const { return std::min(Clamp(index) - p.start, p.paragraph->Length()); }
  const LineRef& LineAt(int line) const {
    return lines[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(lines.size()) - 1))];
  }
  const ParagraphLine& OwnLine(const LineRef& ref) const {
    return At(ref.paragraph).paragraph->lines[static_cast<std::size_t>(ref.line)];
  }
  int LineOf(int index) const {
    const Placed& p = At(ParagraphOf(index));
    return p.first_line + p.paragraph->LineOf(Local(p, index));
  }
};

EditLayout::EditLayout(HDC hdc, std::wstring_view text, int wrap_width, bool single_line, const EditLayout* before)
    : impl_(std::make_unique<Impl>()) {
  TextEngine& engine = TextEngine::forThisThread();
  const DeviceContext* dc = findDc(hdc);
  LOGFONTW fallback{};
  const LOGFONTW& logfont = dc ? dc->state.font->logFont : fallback;
  Impl& impl = *impl_;
  impl.font = engine.resolveKept(logfont);
  impl.wrap_width = single_line ? 0 : std::max(0, wrap_width);
  impl.single_line = single_line;
  impl.length = static_cast<int>(text.size());

  // What the layout before this one laid out in the same font and width.
  ParagraphStore ready;
  if (before && before->impl_->font == impl.font && before->impl_->wrap_width == impl.wrap_width &&
      before->impl_->single_line == single_line) {
    for (const Impl::Placed& p : before->impl_->paragraphs) ready.Add(p.paragraph);
  }

  const std::vector<std::wstring_view> texts = SplitParagraphs(text, single_line);
  // A paragraph without a strong character runs in the direction of the one before it, and those
  // at the start in the direction of the text's first strong character.
  PangoDirection inherited = PANGO_DIRECTION_LTR;
  for (std::wstring_view own : texts) {
    const PangoDirection direction = BaseDirection(own);
    if (direction != PANGO_DIRECTION_NEUTRAL) {
      inherited = direction;
      break;
    }
  }
  int start = 0;
  for (std::wstring_view own : texts) {
    const bool after_break = start > 0 && !single_line;
    std::shared_ptr<const Paragraph> paragraph = ready.Find(own, inherited, after_break);
    if (!paragraph) {
      paragraph = std::make_shared<const Paragraph>(
          own, ParagraphSetting{inherited, after_break, impl.wrap_width, single_line}, engine, *impl.font);
    }
    inherited = paragraph->Resolved();
    const int first_line = static_cast<int>(impl.lines.size());
    const int index = static_cast<int>(impl.paragraphs.size());
    for (int line = 0; line < static_cast<int>(paragraph->lines.size()); ++line) impl.lines.push_back({index, line});
    impl.paragraphs.push_back(Impl::Placed{std::move(paragraph), start, first_line});
    start += static_cast<int>(own.size() + BreakLength(text, static_cast<std::size_t>(start) + own.size()));
  }
}

EditLayout::~EditLayout() = default;

int EditLayout::TextLength() const { return impl_->length; }
int EditLayout::LineCount() const { return static_cast<int>(impl_->lines.size()); }
int EditLayout::LineHeight() const { return impl_->font->metrics.tmHeight; }

int EditLayout::LineStart(int line) const {
  const Impl::LineRef& ref = impl_->LineAt(line);
  return impl_->At(ref.paragraph).start + impl_->OwnLine(ref).start;
}

int EditLayout::LineEnd(int line) const {
  const Impl::LineRef& ref = impl_->LineAt(line);
  return impl_->At(ref.paragraph).start + impl_->OwnLine(ref).end;
}

int EditLayout::LineWidth(int line) const { return impl_->Pixels(impl_->OwnLine(impl_->LineAt(line)).width); }
bool EditLayout::LineIsRightToLeft(int line) const { return impl_->OwnLine(impl_->LineAt(line)).rtl; }
int EditLayout::LineOf(int index) const { return impl_->LineOf(index); }

int EditLayout::CaretX(int index) const {
  const Impl::Placed& p = impl_->At(impl_->ParagraphOf(index));
  const Paragraph& paragraph = *p.paragraph;
  const int local = impl_->Local(p, index);
  PangoRectangle strong;
  pango_layout_get_cursor_pos(paragraph.layout, paragraph.byte_of[static_cast<std::size_t>(local)], &strong, nullptr);
  return impl_->Pixels(strong.x - paragraph.lines[static_cast<std::size_t>(paragraph.LineOf(local))].box_x);
}

int EditLayout::IndexAt(int line, int x) const {
  const Impl::LineRef& ref = impl_->LineAt(line);
  const Impl::Placed& p = impl_->At(ref.paragraph);
  const ParagraphLine& l = impl_->OwnLine(ref);
  int byte = 0, trailing = 0;
  pango_layout_line_x_to_index(l.line, impl_->Units(x) + l.own_x, &byte, &trailing);
  const int local = std::clamp(p.paragraph->CharOf(byte) + trailing, l.start, std::max(l.start, l.end));
  return SnapToCaretIndex(p.start + local);
}

int EditLayout::SnapToCaretIndex(int index) const {
  index = impl_->Clamp(index);
  const Impl::Placed& p = impl_->At(impl_->ParagraphOf(index));
  // Inside a line break: the caret stands before it.
  int local = impl_->Local(p, index);
  while (local > 0 && !p.paragraph->IsCaretIndex(local)) --local;
  return p.start + local;
}

int EditLayout::NextCaretIndex(int index, bool forward) const {
  const Impl& impl = *impl_;
  index = impl.Clamp(index);
  const int paragraph = impl.ParagraphOf(index);
  const Impl::Placed& p = impl.At(paragraph);
  const int length = p.paragraph->Length();
  int local = index - p.start;
  if (forward) {
    // From the end of a paragraph a step crosses its whole line break.
    if (local >= length) {
      return paragraph + 1 < static_cast<int>(impl.paragraphs.size()) ? impl.At(paragraph + 1).start : impl.length;
    }
    do ++local;
    while (local < length && !p.paragraph->IsCaretIndex(local));
    return p.start + local;
  }
  if (local == 0) {
    if (paragraph == 0) return 0;
    const Impl::Placed& previous = impl.At(paragraph - 1);
    return previous.start + previous.paragraph->Length();
  }
  if (local > length) return p.start + length;
  do --local;
  while (local > 0 && !p.paragraph->IsCaretIndex(local));
  return p.start + local;
}

void EditLayout::DrawLine(HDC hdc, int line, int x, int y, int sel_start, int sel_end, COLORREF sel_text,
                          COLORREF sel_back) const {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !dc->drawable()) return;
  const Impl::LineRef& ref = impl_->LineAt(line);
  const Impl::Placed& p = impl_->At(ref.paragraph);
  const ParagraphLine& l = impl_->OwnLine(ref);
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

  const int from = std::max(sel_start - p.start, l.start);
  const int to = std::min(sel_end - p.start, l.end);
  if (from >= to) return;
  const std::vector<int>& byte_of = p.paragraph->byte_of;
  int* ranges = nullptr;
  int count = 0;
  pango_layout_line_get_x_ranges(l.line, byte_of[static_cast<std::size_t>(from)], byte_of[static_cast<std::size_t>(to)],
                                 &ranges, &count);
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
