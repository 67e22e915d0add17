/*
 * Turns LOGFONT requests into pango font descriptions with platform-style metrics, and hands out
 * layouts set up for them. A request is looked up by its bytes; on a miss its face name is mapped
 * to a family list, the face is measured once at a large size, and the metrics are scaled from
 * those fractions. Each thread has its own engine and caches. The layouts are shared within a
 * thread and reset on every request, so a caller must finish with one before it, or anything it
 * calls, asks for another.
 */
#include "text_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>

namespace vemo::gdi {

namespace {

constexpr const char* kFallbackFamilies = "DejaVu Sans,WenQuanYi Micro Hei";
constexpr double kReferenceSize = 1000.0;  // pixels; metrics are read once at this size and scaled
constexpr int kDefaultCellHeight = 16;     // lfHeight 0
constexpr std::size_t kMaxCachedFonts = 256;

// Characters outside ASCII become question marks, so they cannot match a known face name;
// familiesForFace tests the original name for CJK characters instead.
std::string lowerAscii(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(std::towlower(c)) : '?';
  return out;
}

bool hasCjk(std::wstring_view text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x2E80; });
}

// The caller owns the returned context. Metric hinting rounds glyph advances to whole pixels, and
// text without antialiasing gets full outline hinting to keep its stems even.
PangoContext* makeContext(PangoFontMap* fontMap, bool antialias) {
  PangoContext* context = pango_font_map_create_context(fontMap);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_hint_style(options, antialias ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_FULL);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  return context;
}

}  // namespace

// Takes each wchar_t as one code point. Surrogates and values beyond Unicode become U+FFFD, so one
// character in is still one character out, which the index conversions in text output depend on.
// U+2026 becomes the bytes E2 80 A6.
std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    auto c = static_cast<std::uint32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Gives a comma-separated list that pango tries in order, so characters missing from the first
// family can come from a later one: "Arial" gives "Liberation Sans,DejaVu Sans,WenQuanYi Micro
// Hei".
std::string familiesForFace(std::wstring_view face) {
  const std::string name = lowerAscii(face);
  std::string primary;
  if (name.empty() || name == "arial" || name == "helvetica" || name == "ms sans serif" ||
      name == "microsoft sans serif" || name == "system") {
    primary = "Liberation Sans";
  } else if (name == "tahoma" || name == "verdana" || name == "segoe ui") {
    primary = "DejaVu Sans";
  } else if (name == "times new roman") {
    primary = "Liberation Serif";
  } else if (name == "courier new" || name == "courier") {
    primary = "Liberation Mono";
  } else if (hasCjk(face) || name == "simsun" || name == "nsimsun" || name == "simhei" || name == "ms song" ||
             name == "microsoft yahei" || name == "kaiti" || name == "fangsong" || name == "mingliu" ||
             name == "pmingliu" || name == "ms hei") {
    primary = "WenQuanYi Micro Hei";
  } else {
    primary = toUtf8(face);
    // A comma would split the name into families of its own choosing.
    std::replace(primary.begin(), primary.end(), ',', ' ');
  }
  // These two families are already in the fallback list, so they get lists of their own that name
  // each family once.
  if (primary == "DejaVu Sans") return "DejaVu Sans,WenQuanYi Micro Hei";
  if (primary == "WenQuanYi Micro Hei") return "WenQuanYi Micro Hei,DejaVu Sans";
  return primary + "," + kFallbackFamilies;
}

ResolvedFont::~ResolvedFont() {
  if (description) pango_font_description_free(description);
}

// Metrics of a face at the reference size, as fractions to scale.
struct TextEngine::Face {
  // The initial values serve when the font cannot be loaded or reports unusable metrics, and keep
  // ascent plus descent above zero for the division in resolveKept.
  double ascent = 0.9;  // per pixel of em
  double descent = 0.2;
  double averageWidth = 0.5;
};

TextEngine& TextEngine::forThisThread() {
  thread_local TextEngine engine;
  return engine;
}

// Index 0 is the set without antialiasing and index 1 the set with it; layout and keptContext
// choose by the same numbering.
TextEngine::TextEngine() {
  fontMap_ = pango_cairo_font_map_new();
  for (int i = 0; i < 2; ++i) {
    contexts_[i] = makeContext(fontMap_, i == 1);
    layouts_[i] = pango_layout_new(contexts_[i]);
  }
}

TextEngine::~TextEngine() {
  fonts_.clear();
  for (int i = 0; i < 2; ++i) {
    if (layouts_[i]) g_object_unref(layouts_[i]);
    if (contexts_[i]) g_object_unref(contexts_[i]);
    // These contexts are made on first use, so a slot may still be null.
    for (PangoContext* kept : keptContexts_[i]) {
      if (kept) g_object_unref(kept);
    }
  }
  if (fontMap_) g_object_unref(fontMap_);
}

const TextEngine::Face& TextEngine::face(const std::string& families, int weight, bool italic) {
  const std::string key = families + '|' + std::to_string(weight) + (italic ? "i" : "");
  auto it = faces_.find(key);
  if (it != faces_.end()) return *it->second;
  auto face = std::make_unique<Face>();
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, families.c_str());
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(desc, kReferenceSize * PANGO_SCALE);
  // Faces are measured in the antialiased context whatever the font asks for, so both kinds of
  // text share one entry and the same metrics.
  if (PangoFont* font = pango_context_load_font(contexts_[1], desc)) {
    PangoFontMetrics* m = pango_font_get_metrics(font, nullptr);
    const double ascent = pango_font_metrics_get_ascent(m) / static_cast<double>(PANGO_SCALE);
    const double descent = pango_font_metrics_get_descent(m) / static_cast<double>(PANGO_SCALE);
    const double width = pango_font_metrics_get_approximate_char_width(m) / static_cast<double>(PANGO_SCALE);
    // Ascent and descent are accepted or refused as a pair, so a measured value is not mixed with
    // a default one; the width is judged separately.
    if (ascent > 0 && descent >= 0) {
      face->ascent = ascent / kReferenceSize;
      face->descent = descent / kReferenceSize;
    }
    if (width > 0) face->averageWidth = width / kReferenceSize;
    pango_font_metrics_unref(m);
    g_object_unref(font);
  }
  pango_font_description_free(desc);
  return *faces_.emplace(key, std::move(face)).first->second;
}

std::shared_ptr<const ResolvedFont> TextEngine::resolveKept(const LOGFONTW& lf) {
  // The key is the raw bytes of the structure, including anything after the end of the face name.
  // Requests that differ just there get separate entries with equal contents.
  std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // Callers that hold the shared pointer keep their font alive when the cache is emptied.
  if (fonts_.size() >= kMaxCachedFonts) fonts_.clear();  // a program churning fonts: start over

  std::wstring_view faceName(lf.lfFaceName, std::wcslen(lf.lfFaceName));
  const std::string families = familiesForFace(faceName);
  // A weight of zero or less means normal; others are held to 100..1000, so 2000 becomes 1000.
  const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 100, 1000);
  const bool italic = lf.lfItalic != 0;
  const Face& f = face(families, weight, italic);
  // With ascent 0.9 and descent 0.2, height -16 gives em 16, ascent 14, descent 3 and cell height
  // 17. Height 16 gives em 14.5, ascent 13 and descent 3, which fill the cell of 16.
  const double cellPerEm = f.ascent + f.descent;

  auto font = std::make_unique<ResolvedFont>();
  TEXTMETRICW& tm = font->metrics;
  double em;
  if (lf.lfHeight < 0) {
    // Character height: the em square.
    em = -static_cast<double>(lf.lfHeight);
    tm.tmAscent = static_cast<LONG>(std::lround(em * f.ascent));
    tm.tmDescent = static_cast<LONG>(std::lround(em * f.descent));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
  } else {
    // Cell height: ascent plus descent.
    const int cell = lf.lfHeight > 0 ? lf.lfHeight : kDefaultCellHeight;
    em = cell / cellPerEm;
    tm.tmHeight = cell;
    tm.tmAscent = static_cast<LONG>(std::lround(cell * f.ascent / cellPerEm));
    // Taking the remainder instead of rounding separately makes ascent and descent add up to the
    // requested cell exactly.
    tm.tmDescent = cell - tm.tmAscent;
  }
  em = std::max(em, 1.0);
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - static_cast<LONG>(std::lround(em)));
  const double naturalWidth = std::max(1.0, em * f.averageWidth);
  // A requested width becomes a horizontal stretch applied when text is measured and drawn: a
  // natural width of 10 and lfWidth 5 give scaleX 0.5.
  if (lf.lfWidth > 0) {
    font->scaleX = lf.lfWidth / naturalWidth;
    tm.tmAveCharWidth = lf.lfWidth;
  } else {
    tm.tmAveCharWidth = static_cast<LONG>(std::lround(naturalWidth));
  }
  tm.tmMaxCharWidth = static_cast<LONG>(std::lround(em * font->scaleX));
  tm.tmWeight = weight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = italic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  tm.tmPitchAndFamily = lf.lfPitchAndFamily;
  tm.tmCharSet = lf.lfCharSet;

  font->description = pango_font_description_new();
  pango_font_description_set_family(font->description, families.c_str());
  pango_font_description_set_weight(font->description, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(font->description, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // An absolute size is in device pixels, so pango does not convert it from points by resolution.
  pango_font_description_set_absolute_size(font->description, em * PANGO_SCALE);
  font->antialias = lf.lfQuality != NONANTIALIASED_QUALITY;
  font->underline = lf.lfUnderline != 0;
  font->strikeOut = lf.lfStrikeOut != 0;
  return fonts_.emplace(std::move(key), std::move(font)).first->second;
}

// Returns the shared layout for the font's antialiasing, still owned by the engine and not to be
// released by the caller.
PangoLayout* TextEngine::layout(const ResolvedFont& font, bool rtl) {
  const int which = font.antialias ? 1 : 0;
  PangoContext* context = contexts_[which];
  PangoLayout* layout = layouts_[which];
  const PangoDirection direction = rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR;
  if (pango_context_get_base_dir(context) != direction) {
    // A layout does not notice a change to its context by itself, so it must be told, or it would
    // keep using the old direction.
    pango_context_set_base_dir(context, direction);
    pango_layout_context_changed(layout);
  }
  // With automatic direction off, the requested direction holds whatever script the text begins
  // with. The calls below clear what an earlier user may have left, such as a wrap width or an
  // ellipsize mode.
  pango_layout_set_auto_dir(layout, FALSE);
  pango_layout_set_font_description(layout, font.description);
  pango_layout_set_width(layout, -1);
  pango_layout_set_height(layout, -1);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_single_paragraph_mode(layout, FALSE);
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  pango_layout_set_tabs(layout, nullptr);
  pango_layout_set_attributes(layout, nullptr);
  return layout;
}

PangoContext* TextEngine::keptContext(const ResolvedFont& font, bool rtl) {
  // A reference to the slot, so the context made below is stored there and reused. The direction
  // is part of the index, so these contexts are unaffected when layout switches direction on its
  // own.
  PangoContext*& context = keptContexts_[font.antialias ? 1 : 0][rtl ? 1 : 0];
  if (!context) {
    context = makeContext(fontMap_, font.antialias);
    pango_context_set_base_dir(context, rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  }
  return context;
}

}  // namespace vemo::gdi
