// Fonts and text layout on pango. One engine per thread: pango's font maps and contexts are not
// shared between threads, so every thread that draws text gets its own, made on first use.
#pragma once

#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <gdi/gdidefs.h>

namespace vemo::gdi {

// A LOGFONT turned into what pango needs, with the platform's metrics for it.
struct ResolvedFont {
  PangoFontDescription* description = nullptr;  // owned
  bool antialias = true;
  bool underline = false;
  bool strikeOut = false;
  double scaleX = 1.0;  // an explicit lfWidth condenses or widens the glyphs
  TEXTMETRICW metrics{};
  ~ResolvedFont();
};

// The families tried for a face name, most wanted first, ending with the fallbacks for Chinese,
// Hebrew, Arabic and Cyrillic text. Exposed for tests.
std::string familiesForFace(std::wstring_view face);

// UTF-32 to UTF-8; values that are no character become U+FFFD.
std::string toUtf8(std::wstring_view text);

class TextEngine {
 public:
  static TextEngine& forThisThread();
  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // Valid until the next call on this thread: a program churning fonts empties the cache.
  const ResolvedFont& resolve(const LOGFONTW& font) { return *resolveKept(font); }
  // The same, for keeping beyond that.
  std::shared_ptr<const ResolvedFont> resolveKept(const LOGFONTW& font);
  // A layout reset for one use with the font: no width, no wrapping, no ellipsis, no attributes,
  // left-to-right unless rtl.
  PangoLayout* layout(const ResolvedFont& font, bool rtl = false);
  // A context for layouts that are kept: nothing ever changes it, so what was laid out on it stays
  // valid. Its base direction is what a paragraph without strong characters takes.
  PangoContext* keptContext(const ResolvedFont& font, bool rtl);

 private:
  struct Face;
  const Face& face(const std::string& families, int weight, bool italic);

  PangoFontMap* fontMap_ = nullptr;
  PangoContext* contexts_[2] = {};  // [0] crisp, [1] anti-aliased
  PangoLayout* layouts_[2] = {};
  PangoContext* keptContexts_[2][2] = {};  // [anti-aliased][right to left]
  std::map<std::string, std::shared_ptr<const ResolvedFont>> fonts_;
  std::map<std::string, std::unique_ptr<Face>> faces_;
};

}  // namespace vemo::gdi
