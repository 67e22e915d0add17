/*
 * Parses a skin's colour lines into a SKIN_INFO and does the library's colour arithmetic. Parsing
 * begins with an all-white record and sets one word per well-formed line, so a bad line is skipped
 * and the rest still count. The functions share no state.
 */
#include "colour_words.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vemo::skins {

SKIN_INFO WhiteSkinInfo() {
  SKIN_INFO info{};
  for (int i = 0; i < SKIN_INFO::kWordCount; ++i) info.SetWord(i, 0x00FFFFFF);
  return info;
}

SKIN_INFO ParseColourWords(std::string_view text) {
  SKIN_INFO info = WhiteSkinInfo();
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    int index = -1;
    const auto [indexEnd, indexError] = std::from_chars(line.data(), line.data() + equals, index);
    // The digits must reach right up to the '=': "7 =255" is skipped because of the space.
    if (indexError != std::errc{} || indexEnd != line.data() + equals) continue;
    std::string_view value = line.substr(equals + 1);
    int base = 10;
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
      value.remove_prefix(2);
      base = 16;
    }
    std::uint32_t colour = 0;
    const auto [valueEnd, valueError] = std::from_chars(value.data(), value.data() + value.size(), colour, base);
    if (value.empty() || valueError != std::errc{} || valueEnd != value.data() + value.size() || colour > 0x00FFFFFF)
      continue;
    // SetWord drops an index outside 0..95, so none is checked here; a later line for the same
    // index wins.
    info.SetWord(index, colour);
  }
  return info;
}

COLORREF ScaleColour(COLORREF colour, float factor) {
  if (!(factor >= 0)) factor = 0;  // also catches NaN
  auto channel = [&](int shift) {
    // With factor 1.5 a channel of 100 gives 150, while 200 gives 300 and is capped at 255.
    const double scaled = std::round(((colour >> shift) & 0xFF) * static_cast<double>(factor));
    return static_cast<COLORREF>(std::min(scaled, 255.0)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

COLORREF ReadableTextColour(COLORREF background) {
  // Green weighs most: pure green comes to about 150 and gets black text, pure red to about 76 and
  // gets white.
  const double luminance =
      0.299 * GetRValue(background) + 0.587 * GetGValue(background) + 0.114 * GetBValue(background);
  return luminance < 128 ? 0x00FFFFFF : 0x00000000;
}

}  // namespace vemo::skins
