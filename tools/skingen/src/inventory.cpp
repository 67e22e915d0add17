/*
 * Reads the generator's line-based text files into checked values: the image list, the text ids
 * and the colour words. The three readers share one pattern: count each line, skip blanks and
 * comments, split, convert with the strict parsers, and throw at the first bad line with path and
 * line number. The parsers return an empty optional instead of throwing, which leaves the message
 * to the reader that knows the line. A reader therefore returns a complete result or none.
 */
#include "inventory.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vemo::skingen {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int line, const std::string& what) {
  throw std::runtime_error(path.string() + ":" + std::to_string(line) + ": " + what);
}

// Splits at whitespace of whatever length, which also drops the carriage return of a CRLF line.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A # counts only as the first visible character; later in a line it is ordinary text.
bool IsBlankOrComment(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  return first == std::string::npos || line[first] == '#';
}

// The whole text must be the number: "12px", " 12", "+12" and values too large for int are
// refused. Negative numbers pass, so callers check the sign.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ImageKind> ParseKind(std::string_view word) {
  static const std::map<std::string_view, ImageKind> kinds = {
      {"scene", ImageKind::Scene}, {"frame", ImageKind::Frame},       {"button", ImageKind::Button},
      {"plate", ImageKind::Plate}, {"launcher", ImageKind::Launcher}, {"icon", ImageKind::Icon},
      {"logo", ImageKind::Logo},   {"thumb", ImageKind::Thumb},       {"strip", ImageKind::Strip},
      {"board", ImageKind::Board}, {"disc", ImageKind::Disc}};
  const auto found = kinds.find(word);
  if (found == kinds.end()) return std::nullopt;
  return found->second;
}

std::optional<FocusForm> ParseFocus(std::string_view word) {
  if (word == "no") return FocusForm::None;
  if (word == "yes") return FocusForm::Always;
  if (word == "opt") return FocusForm::Optional;
  return std::nullopt;
}

// "@X,Y=COLOUR"
std::optional<PixelCheck> ParseCheck(std::string_view token) {
  if (token.size() < 2 || token[0] != '@') return std::nullopt;
  const auto comma = token.find(',');
  const auto equals = token.find('=');
  if (comma == std::string_view::npos || equals == std::string_view::npos || equals < comma) return std::nullopt;
  // For "@3,4=0xFF" the comma is at 2 and the equals sign at 4, giving x = 3, y = 4 and colour
  // 255. Whether the point lies inside the image is checked by ReadInventory.
  const auto x = ParseInt(token.substr(1, comma - 1));
  const auto y = ParseInt(token.substr(comma + 1, equals - comma - 1));
  const auto colour = ParseColour(token.substr(equals + 1));
  if (!x || !y || !colour) return std::nullopt;
  return PixelCheck{*x, *y, *colour};
}

}  // namespace

ColourKey ImageSpec::Key() const {
  switch (kind) {
    case ImageKind::Button:
    case ImageKind::Plate:
    case ImageKind::Launcher:
    case ImageKind::Icon:
    case ImageKind::Logo:
    case ImageKind::Strip: return ColourKey::Magenta;
    case ImageKind::Thumb: return ColourKey::White;
    // A kind without a case above falls through to here and gets an opaque canvas, so a new keyed
    // kind must be added to the list.
    default: return ColourKey::None;
  }
}

// The first match wins. With key "glyph", "glyph=play" gives "play" and "glyph=" an empty string,
// while "glyphs=x" is passed over because the character after the key is not an equals sign.
std::optional<std::string> ImageSpec::Attribute(std::string_view key) const {
  for (const auto& token : art) {
    if (token.size() > key.size() && token.compare(0, key.size(), key) == 0 && token[key.size()] == '=')
      return token.substr(key.size() + 1);
  }
  return std::nullopt;
}

// Takes decimal or 0x hexadecimal up to 24 bits. A bare "0x" is too short for the prefix branch
// and fails as decimal, since parsing stops at the x.
std::optional<std::uint32_t> ParseColour(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > 0x00FFFFFF)
    return std::nullopt;
  return value;
}

std::string FocusName(std::string_view name) { return std::string(name) + "_FOCUS"; }

std::vector<ImageSpec> ReadInventory(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot be read");
  std::vector<ImageSpec> specs;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (IsBlankOrComment(line)) continue;
    const auto words = Words(line);
    // ART is required even when there is nothing to say; a lone - fills the place and is skipped
    // below.
    if (words.size() < 6) Fail(path, number, "expected NAME WIDTH HEIGHT KIND FOCUS ART");
    ImageSpec spec;
    spec.name = words[0];
    spec.line = number;
    const auto width = ParseInt(words[1]);
    const auto height = ParseInt(words[2]);
    if (!width || !height || *width <= 0 || *height <= 0 || *width > 4096 || *height > 4096)
      Fail(path, number, "bad size");
    spec.width = *width;
    spec.height = *height;
    const auto kind = ParseKind(words[3]);
    if (!kind) Fail(path, number, "unknown kind " + words[3]);
    spec.kind = *kind;
    const auto focus = ParseFocus(words[4]);
    if (!focus) Fail(path, number, "focus must be yes, opt or no");
    spec.focus = *focus;
    for (std::size_t i = 5; i < words.size(); ++i) {
      if (words[i] == "-") continue;
      if (words[i][0] == '@') {
        const auto check = ParseCheck(words[i]);
        // The bounds are the image's own, so the size has to be parsed before the checks: a width
        // of 40 allows x from 0 to 39.
        if (!check || check->x < 0 || check->y < 0 || check->x >= spec.width || check->y >= spec.height)
          Fail(path, number, "bad pixel check " + words[i]);
        spec.checks.push_back(*check);
      } else {
        spec.art.push_back(words[i]);
      }
    }
    for (const auto& other : specs) {
      if (other.name == spec.name) Fail(path, number, "duplicate image " + spec.name);
    }
    specs.push_back(std::move(spec));
  }
  return specs;
}

std::vector<TextId> ReadTextIds(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot be read");
  std::vector<TextId> ids;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (IsBlankOrComment(line)) continue;
    const auto words = Words(line);
    // A wrong word count yields no id, so the test below fails the line before words[1] is read.
    const auto id = words.size() == 2 ? ParseInt(words[0]) : std::nullopt;
    if (!id || *id < 0) Fail(path, number, "expected ID FIELDS");
    if (words[1] != "-" && words[1].find_first_not_of("sd") != std::string::npos)
      Fail(path, number, "fields are letters s and d, or -");
    // "12 sd" becomes id 12 with fields "sd", and "12 -" id 12 with none. File order is kept and a
    // repeated id is not refused.
    ids.push_back({*id, words[1] == "-" ? std::string() : words[1]});
  }
  return ids;
}

std::map<int, std::uint32_t> ReadColourWords(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot be read");
  std::map<int, std::uint32_t> words;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (IsBlankOrComment(line)) continue;
    // This reader does not split into words, so the carriage return must go by hand or ParseColour
    // would refuse the value. Blanks around the equals sign are refused for the same reason.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    const auto index = equals == std::string::npos ? std::nullopt : ParseInt(line.substr(0, equals));
    const auto colour = equals == std::string::npos ? std::nullopt : ParseColour(line.substr(equals + 1));
    if (!index || !colour || *index < 0) Fail(path, number, "expected INDEX=0x00BBGGRR");
    // A repeated index overwrites the earlier one, so the last line counts.
    words[*index] = *colour;
  }
  return words;
}

}  // namespace vemo::skingen
