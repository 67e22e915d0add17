// Text output and measurement: TextOut, ExtTextOut, GetTextExtentPoint32, GetTextMetrics and
// DrawText. Lines are laid out by pango but placed here, one text-metric height apart, so that
// alignment, clipping and line pitch follow the platform's rules rather than pango's.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "dc.h"
#include "text_engine.h"

using namespace vemo::gdi;

namespace {

constexpr wchar_t kEllipsis = L'\u2026';

// A negative length means the text is zero-terminated. Null text gives an empty view whatever the
// length.
std::wstring_view viewOf(LPCWSTR text, int length) {
  if (!text) return {};
  if (length < 0) return {text, std::wcslen(text)};
  return {text, static_cast<std::size_t>(length)};
}

// Text ready for pango: mnemonic prefixes taken out (and their letters underlined) and line
// breaks dropped for single-line output.
struct PreparedText {
  std::wstring text;
  std::vector<std::size_t> underlined;  // character indices into text
};

// With prefixes on, "&File && E&xit" becomes "File & Exit" with characters 0 and 8 underlined: a
// doubled prefix yields one plain ampersand, and a single one marks the character after it.
PreparedText prepare(std::wstring_view in, bool prefixes, bool singleLine) {
  PreparedText out;
  out.text.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    wchar_t c = in[i];
    if (singleLine && (c == L'\r' || c == L'\n')) continue;
    if (prefixes && c == L'&') {
      if (i + 1 >= in.size()) break;  // a trailing prefix shows nothing
      c = in[++i];
      // The size before the append is the index that the marked character is about to get.
      if (c != L'&') out.underlined.push_back(out.text.size());
    }
    out.text += c;
  }
  return out;
}

// Pango counts attribute ranges in UTF-8 bytes while the underline indices count characters, so
// the text before the index is converted and measured. An index of 1 after an e with an acute
// accent gives 2.
std::size_t utf8Offset(std::wstring_view text, std::size_t index) { return toUtf8(text.substr(0, index)).size(); }

// Replaces both text and attributes of the shared layout. The text is copied by pango, so the
// local UTF-8 string may go out of scope.
void setText(PangoLayout* layout, const ResolvedFont& font, const PreparedText& text) {
  const std::string utf8 = toUtf8(text.text);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  if (text.underlined.empty() && !font.underline && !font.strikeOut) {
    pango_layout_set_attributes(layout, nullptr);  // none left from a text set before
    return;
  }
  PangoAttrList* attrs = pango_attr_list_new();
  // An attribute with no range set covers the whole text; the mnemonic underlines below are given
  // one character each.
  if (font.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font.strikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  for (std::size_t index : text.underlined) {
    PangoAttribute* attr = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    attr->start_index = static_cast<guint>(utf8Offset(text.text, index));
    attr->end_index = static_cast<guint>(utf8Offset(text.text, index + 1));
    pango_attr_list_insert(attrs, attr);
  }
  pango_layout_set_attributes(layout, attrs);
  // The layout holds its own reference to the list, so the local one is dropped here.
  pango_attr_list_unref(attrs);
}

// Places a tab stop every eight average characters; pango repeats the distance of a single stop.
// The stop is divided by scaleX because the finished line is stretched when shown: with average
// width 6 and scaleX 0.5 it is 96 in the layout and 48 on screen.
void setTabs(PangoLayout* layout, const ResolvedFont& font) {
  PangoTabArray* tabs = pango_tab_array_new(1, TRUE);
  const int stop = std::max(1, static_cast<int>(std::lround(8 * font.metrics.tmAveCharWidth / font.scaleX)));
  pango_tab_array_set_tab(tabs, 0, PANGO_TAB_LEFT, stop);
  pango_layout_set_tabs(layout, tabs);
  pango_tab_array_free(tabs);
}

// Converts a layout width to drawn pixels, rounding up so that no part of a pixel is lost: 10 at
// scaleX 0.75 gives 8. The small subtraction stops floating-point noise from adding a pixel to an
// exact product.
int pixelWidth(const ResolvedFont& font, int logicalWidth) {
  return static_cast<int>(std::ceil(logicalWidth * font.scaleX - 1e-6));
}

int layoutWidth(PangoLayout* layout, const ResolvedFont& font) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return pixelWidth(font, logical.width);
}

// The line pointer is borrowed from the layout, so a PlacedLine must be used before the layout's
// text, width or attributes change again.
struct PlacedLine {
  PangoLayoutLine* line;
  // Left edge of the line's logical box within the layout; showLine subtracts it so that the text
  // starts at the requested x.
  int logicalX;
  int width;
};

std::vector<PlacedLine> linesOf(PangoLayout* layout, const ResolvedFont& font) {
  std::vector<PlacedLine> lines;
  const int count = pango_layout_get_line_count(layout);
  for (int i = 0; i < count; ++i) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
    PangoRectangle logical;
    pango_layout_line_get_pixel_extents(line, nullptr, &logical);
    lines.push_back({line, logical.x, pixelWidth(font, logical.width)});
  }
  return lines;
}

// Draws one laid-out line with its left edge at x and its cell top at top.
void showLine(cairo_t* cr, const ResolvedFont& font, const PlacedLine& line, double x, double top) {
  cairo_save(cr);
  // Pango draws a line from its baseline, so the origin moves down by the ascent. Scaling comes
  // after the move, which stretches the text to the right of x and leaves x itself in place.
  cairo_translate(cr, x, top + font.metrics.tmAscent);
  if (font.scaleX != 1.0) cairo_scale(cr, font.scaleX, 1.0);
  cairo_move_to(cr, -line.logicalX, 0);
  pango_cairo_show_layout_line(cr, line.line);
  cairo_restore(cr);
}

void fillCell(cairo_t* cr, COLORREF colour, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  setSourceColour(cr, colour);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// Shortens a path so that it fits: as much as possible of the front is kept, then an ellipsis,
// then the last component in full.
PreparedText shortenPath(PangoLayout* layout, const ResolvedFont& font, PreparedText text, int width) {
  setText(layout, font, text);
  if (layoutWidth(layout, font) <= width) return text;
  const std::size_t separator = text.text.find_last_of(L"\\/");
  // The indices would no longer match the characters once the middle is cut out.
  text.underlined.clear();
  // With no separator there is no last component to protect, so pango cuts the middle itself. The
  // width and ellipsize mode stay on the layout for the caller's setText, and TextEngine::layout
  // clears them at its next call.
  if (separator == std::wstring::npos) {
    pango_layout_set_width(layout, std::max(1, static_cast<int>(width / font.scaleX)) * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
    return text;
  }
  const std::wstring head = text.text.substr(0, separator);
  const std::wstring tail = text.text.substr(separator);
  // For "C:\work\reports\june.txt" the tail is "\june.txt", and keeping 5 characters of the front
  // gives "C:\wo", the ellipsis and then the tail.
  auto candidate = [&](std::size_t keep) {
    PreparedText t;
    t.text = head.substr(0, keep) + kEllipsis + tail;
    return t;
  };
  std::size_t lo = 0, hi = head.size();
  while (lo < hi) {  // the longest front that still fits
    // Rounding up is needed for the loop to end: with lo 3 and hi 4, rounding down would try 3
    // again and again. If even an empty front is too wide, lo stays 0 and that result is returned
    // anyway.
    const std::size_t mid = (lo + hi + 1) / 2;
    setText(layout, font, candidate(mid));
    if (layoutWidth(layout, font) <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return candidate(lo);
}

// A text cut to fit its width ends in U+2026 wherever it is cut. Pango's own ellipsis would be a
// midline mark (or three full stops in a face without one) when the cut falls in Chinese text, so
// one screen would end its Latin and its Chinese titles differently.
PreparedText endEllipsis(PangoLayout* layout, const ResolvedFont& font, PreparedText text, int width) {
  setText(layout, font, text);
  if (layoutWidth(layout, font) <= width) return text;
  // Cuts fall between clusters only (a letter keeps its marks).
  int count = 0;
  // The attributes belong to the layout and change with its text, so the usable cuts are copied
  // out before the search sets trial texts. There is one entry per character and one for the end.
  const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &count);
  std::vector<std::size_t> cuts;
  for (int i = 0; i < count && static_cast<std::size_t>(i) <= text.text.size(); ++i) {
    if (attrs[i].is_cursor_position) cuts.push_back(static_cast<std::size_t>(i));
  }
  if (cuts.empty()) cuts.push_back(0);
  // Builds the text for one cut. White space before the cut is removed so that the mark follows a
  // word directly, and underlines beyond the cut are dropped: "Save as" cut at 5 becomes "Save"
  // and the mark.
  auto candidate = [&](std::size_t keep) {
    PreparedText cut;
    cut.text = text.text.substr(0, keep);
    while (!cut.text.empty() && std::iswspace(cut.text.back())) cut.text.pop_back();
    for (const std::size_t index : text.underlined) {
      if (index < cut.text.size()) cut.underlined.push_back(index);
    }
    cut.text += kEllipsis;
    return cut;
  };
  // The first cut is taken without being measured, so a width too small even for the mark still
  // returns the mark.
  std::size_t lo = 0, hi = cuts.size() - 1;
  while (lo < hi) {  // the longest front that still fits with the mark
    const std::size_t mid = (lo + hi + 1) / 2;
    setText(layout, font, candidate(cuts[mid]));
    if (layoutWidth(layout, font) <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return candidate(cuts[lo]);
}

// Each line of a text that keeps its line breaks cut on its own.
PreparedText endEllipsisEachLine(PangoLayout* layout, const ResolvedFont& font, PreparedText text, int width) {
  PreparedText out;
  std::size_t from = 0;
  for (;;) {
    // find gives npos on the last line, which the min turns into the end of the text. A text that
    // ends in a line break therefore keeps its empty last line.
    const std::size_t end = std::min(text.text.find(L'\n', from), text.text.size());
    PreparedText line;
    line.text = text.text.substr(from, end - from);
    for (const std::size_t index : text.underlined) {
      if (index >= from && index < end) line.underlined.push_back(index - from);
    }
    line = endEllipsis(layout, font, std::move(line), width);
    // The indices are moved to their place in the joined text, which must happen before the line
    // is added. In "Name\nValue" the V has index 5, or 0 within its line; if the first line
    // shrinks to "Na" and the mark, it ends up at 4.
    for (const std::size_t index : line.underlined) out.underlined.push_back(out.text.size() + index);
    out.text += line.text;
    if (end == text.text.size()) break;
    out.text += L'\n';
    from = end + 1;
  }
  return out;
}

// A wrapped text with more lines than fit: the lines that fit, each ending where the wrap ended it,
// the last one cut with the mark as a single line is.
PreparedText endEllipsisWrapped(PangoLayout* layout, const ResolvedFont& font, PreparedText text, int width,
                                int maxLines) {
  // The wrap width must already be set on the layout, as drawText does, because the line count
  // decides whether anything is cut.
  setText(layout, font, text);
  if (pango_layout_get_line_count(layout) <= maxLines) return text;
  const std::string utf8 = toUtf8(text.text);
  // Pango gives line starts as byte offsets, so this turns them back into character indices, the
  // reverse of utf8Offset.
  auto charIndex = [&](int byteIndex) {
    return static_cast<std::size_t>(g_utf8_pointer_to_offset(utf8.data(), utf8.data() + byteIndex));
  };
  PreparedText kept;
  // The lines before the last visible one are copied with a hard break after each, so they end in
  // the same places when the result is laid out again. A break already at the end is trimmed
  // first, or an empty line would appear.
  for (int i = 0; i + 1 < maxLines; ++i) {
    const PangoLayoutLine* line = pango_layout_get_line_readonly(layout, i);
    const std::size_t from = charIndex(line->start_index);
    std::size_t to = charIndex(line->start_index + line->length);
    while (to > from && (text.text[to - 1] == L'\n' || text.text[to - 1] == L'\r')) --to;
    for (const std::size_t index : text.underlined) {
      if (index >= from && index < to) kept.underlined.push_back(kept.text.size() + index - from);
    }
    kept.text += text.text.substr(from, to - from);
    kept.text += L'\n';
  }
  // Must be read before the width changes below, since that breaks the text into lines afresh.
  const std::size_t lastFrom = charIndex(pango_layout_get_line_readonly(layout, maxLines - 1)->start_index);
  PreparedText rest;
  rest.text = text.text.substr(lastFrom);
  // The rest runs on to the end of the text and is treated as a single line. Swapping each break
  // for one space keeps the character count, so the underline indices still hold.
  std::replace(rest.text.begin(), rest.text.end(), L'\n', L' ');
  std::replace(rest.text.begin(), rest.text.end(), L'\r', L' ');
  for (const std::size_t index : text.underlined) {
    if (index >= lastFrom) rest.underlined.push_back(index - lastFrom);
  }
  // The last line is measured on its own, unwrapped.
  pango_layout_set_width(layout, -1);
  const PreparedText last = endEllipsis(layout, font, std::move(rest), width);
  // Puts back the wrap width that drawText set, for its final layout of the result.
  pango_layout_set_width(layout, std::max(1, static_cast<int>(width / font.scaleX)) * PANGO_SCALE);
  for (const std::size_t index : last.underlined) kept.underlined.push_back(kept.text.size() + index);
  kept.text += last.text;
  return kept;
}

// Prepares the text, shortens it if asked, lays it out once more, then measures or draws line by
// line. The result is the text height, or for a vertically centred or bottom-aligned single line
// the distance from rect.top to the bottom of the text.
int drawText(DeviceContext& dc, std::wstring_view input, RECT& rect, UINT format) {
  TextEngine& engine = TextEngine::forThisThread();
  const ResolvedFont& font = engine.resolve(dc.state.font->logFont);
  const TEXTMETRICW& tm = font.metrics;
  const bool single = format & DT_SINGLELINE;
  const bool wrap = (format & DT_WORDBREAK) && !single;
  const int rectWidth = rect.right - rect.left;
  const int rectHeight = rect.bottom - rect.top;
  // The layout works in unstretched units, so a 100 pixel rectangle at scaleX 2 wraps at 50. At
  // least one unit is kept for empty or inverted rectangles.
  const int wrapWidth = std::max(1, static_cast<int>(rectWidth / font.scaleX)) * PANGO_SCALE;

  PangoLayout* layout = engine.layout(font, format & DT_RTLREADING);
  pango_layout_set_single_paragraph_mode(layout, single);
  setTabs(layout, font);
  PreparedText text = prepare(input, !(format & DT_NOPREFIX), single);
  // One space for each tab keeps the length, so the underline indices stay correct.
  if (!(format & DT_EXPANDTABS)) std::replace(text.text.begin(), text.text.end(), L'\t', L' ');
  if (wrap) {
    pango_layout_set_width(layout, wrapWidth);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    // With an ellipsis asked for, a text with more lines than the rectangle holds shows the
    // lines that fit, the last one ending in the mark, rather than stopping mid-text unmarked.
    // A measurement still gets the whole text's size.
    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(format & DT_CALCRECT)) {
      const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
      const int maxLines = std::max(1, rectHeight / std::max(1, lineHeight));
      text = endEllipsisWrapped(layout, font, std::move(text), rectWidth, maxLines);
    }
  } else if (format & DT_PATH_ELLIPSIS) {
    text = shortenPath(layout, font, std::move(text), rectWidth);
  } else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    text = single ? endEllipsis(layout, font, std::move(text), rectWidth)
                  : endEllipsisEachLine(layout, font, std::move(text), rectWidth);
  }
  // The shortening functions leave their last trial text in the layout, so the chosen text has to
  // be set again before the lines are read.
  setText(layout, font, text);

  const std::vector<PlacedLine> lines = linesOf(layout, font);
  const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int textHeight = static_cast<int>(lines.size()) * lineHeight;
  int widest = 0;
  for (const PlacedLine& line : lines) widest = std::max(widest, line.width);

  int top = rect.top;
  if (single && (format & DT_VCENTER)) {
    top = rect.top + (rectHeight - textHeight) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top = rect.bottom - textHeight;
  }
  const int result = single && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect.top + textHeight : textHeight;

  if (format & DT_CALCRECT) {
    rect.right = rect.left + widest;
    rect.bottom = rect.top + textHeight;
    return result;
  }
  if (!dc.drawable()) return result;

  CairoScope scope(dc);
  cairo_t* cr = scope.get();
  if (!(format & DT_NOCLIP)) {
    cairo_rectangle(cr, rect.left, rect.top, rectWidth, rectHeight);
    cairo_clip(cr);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PlacedLine& line = lines[i];
    int x = rect.left;
    if (format & DT_CENTER) {
      x = rect.left + (rectWidth - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect.right - line.width;
    }
    const int y = top + static_cast<int>(i) * lineHeight;
    // The background is filled behind the line's own width and pitch, not across the whole
    // rectangle.
    if (dc.state.bkMode == OPAQUE) fillCell(cr, dc.state.bkColour, x, y, line.width, lineHeight);
    setSourceColour(cr, dc.state.textColour);
    showLine(cr, font, line, x, y);
  }
  return result;
}

BOOL textOut(HDC hdc, int x, int y, UINT options, const RECT* rect, std::wstring_view input) {
  DeviceContext* dc = findDc(hdc);
  if (!dc) return FALSE;
  TextEngine& engine = TextEngine::forThisThread();
  const ResolvedFont& font = engine.resolve(dc->state.font->logFont);
  const TEXTMETRICW& tm = font.metrics;
  PangoLayout* layout = engine.layout(font);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  setTabs(layout, font);
  setText(layout, font, PreparedText{std::wstring(input), {}});
  const std::vector<PlacedLine> lines = linesOf(layout, font);
  const int width = lines.empty() ? 0 : lines.front().width;

  const UINT align = dc->state.textAlign;
  // The current position replaces the x and y passed in.
  if (align & TA_UPDATECP) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  int left = x;
  // TA_CENTER includes the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the full value
  // is compared first and the single bit is tested afterwards.
  if ((align & TA_CENTER) == TA_CENTER) {
    left = x - width / 2;
  } else if (align & TA_RIGHT) {
    left = x - width;
  }
  int top = y;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top = y - tm.tmAscent;
  } else if (align & TA_BOTTOM) {
    top = y - tm.tmHeight;
  }
  if (align & TA_UPDATECP) {
    // Left-aligned text moves the position to its right edge, right-aligned text to its left edge,
    // and centred text leaves it alone. This comes before the drawable test, so the position
    // advances even when nothing is painted.
    if ((align & TA_CENTER) != TA_CENTER) dc->state.position.x = (align & TA_RIGHT) ? left : left + width;
  }
  if (!dc->drawable()) return TRUE;

  CairoScope scope(*dc);
  cairo_t* cr = scope.get();
  if (rect && (options & ETO_OPAQUE))
    fillCell(cr, dc->state.bkColour, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  // The clip is set after the opaque rectangle is filled, and limits the text and its background
  // cell.
  if (rect && (options & ETO_CLIPPED)) {
    cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_clip(cr);
  }
  if (dc->state.bkMode == OPAQUE) fillCell(cr, dc->state.bkColour, left, top, width, tm.tmHeight);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  setSourceColour(cr, dc->state.textColour);
  for (const PlacedLine& line : lines) showLine(cr, font, line, left, top);
  return TRUE;
}

}  // namespace

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length) {
  if (!text || length < 0) return FALSE;
  return textOut(hdc, x, y, 0, nullptr, viewOf(text, length));
}

// Null text is accepted with length 0, so a call can use ETO_OPAQUE just to fill the rectangle.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length, const INT*) {
  if (!text && length > 0) return FALSE;
  return textOut(hdc, x, y, options, rect, text ? std::wstring_view(text, length) : std::wstring_view());
}

// Sets the layout up exactly as textOut does, so the measured width matches the drawn one. Empty
// text has width 0 but still the full font height.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, LPSIZE size) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !size || (!text && length > 0) || length < 0) return FALSE;
  TextEngine& engine = TextEngine::forThisThread();
  const ResolvedFont& font = engine.resolve(dc->state.font->logFont);
  PangoLayout* layout = engine.layout(font);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  setTabs(layout, font);
  setText(layout, font, PreparedText{std::wstring(viewOf(text, length)), {}});
  size->cx = length == 0 ? 0 : layoutWidth(layout, font);
  size->cy = font.metrics.tmHeight;
  return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRIC metrics) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = TextEngine::forThisThread().resolve(dc->state.font->logFont).metrics;
  return TRUE;
}

// A negative length reads up to the terminating zero. With DT_CALCRECT the caller's rectangle is
// changed and nothing is drawn.
int DrawTextW(HDC hdc, LPCWSTR text, int length, LPRECT rect, UINT format) {
  DeviceContext* dc = findDc(hdc);
  if (!dc || !text || !rect) return 0;
  return drawText(*dc, viewOf(text, length), *rect, format);
}
