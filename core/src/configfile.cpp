#include "configfile.h"

#include <util/convert.h>

#include <base/strings.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

namespace vemo::core {
namespace {

constexpr std::size_t kTypeWordChars = 20;
constexpr std::size_t kValueChars = 126;
constexpr int kAnsiFieldBytes = 128;  // a name or text in the file: at most 127 bytes

std::wstring AnsiField(std::string_view bytes, std::size_t maxChars) {
  const std::string terminated(bytes);
  std::wstring wide(maxChars + 1, L'\0');
  const int count = AnsiToUnicode(terminated.c_str(), wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(count));
  return wide;
}

// Decimal value as the C runtime reads it: leading blanks skipped, an optional sign, digits up to
// the first non-digit, none giving 0. Out-of-range values stop at the int limits.
std::int32_t ParseDecimal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string AnsiOf(std::u16string_view utf16) {
  const std::wstring wide = Utf16ToWide(utf16);
  std::array<char, kAnsiFieldBytes> ansi{};
  UnicodeToAnsi(wide.c_str(), ansi.data(), kAnsiFieldBytes);
  return ansi.data();
}

std::u16string_view NameOf(const PARAM_INFO& slot) {
  const auto end = std::find(std::begin(slot.name), std::end(slot.name), u'\0');
  return {slot.name, static_cast<std::size_t>(end - std::begin(slot.name))};
}

}  // namespace

int ParseConfigText(std::string_view text, ParamTable table) {
  // The file is read as one terminated text: anything behind a zero byte is not part of it.
  text = text.substr(0, text.find('\0'));
  std::size_t pos = 0;
  int filled = 0;
  while (filled < PARAM_SLOT_COUNT) {
    const std::size_t equals = text.find('=', pos);
    if (equals == text.npos) break;
    const std::u16string name = CutParamName(AnsiField(text.substr(pos, equals - pos), PARAM_NAME_CHARS - 1));
    pos = equals + 1;

    const std::size_t comma = text.find(',', pos);
    if (comma == text.npos) break;
    const std::string_view typeWord = text.substr(pos, std::min(comma - pos, kTypeWordChars));
    pos = comma + 1;

    // The entry goes into its slot only once it is complete.
    PARAM_INFO& slot = table[static_cast<std::size_t>(filled)];
    if (typeWord.find("string") != typeWord.npos) {
      const std::size_t open = text.find('"', pos);
      if (open == text.npos) break;
      const std::size_t close = text.find("\"\r\n", open + 1);
      if (close == text.npos) break;
      const std::u16string value = WideToUtf16(AnsiField(text.substr(open + 1, close - open - 1), kValueChars));
      pos = close + 3;
      if (name.empty()) continue;
      PARAM_INFO entry{};
      StoreSlotText(entry, std::u16string_view(value).substr(0, kValueChars));
      std::memcpy(slot.value, entry.value, sizeof slot.value);
      slot.length = entry.length;
      slot.type = PARAM_STRING;
    } else if (typeWord.find("int") != typeWord.npos) {
      const std::size_t end = text.find("\r\n", pos);
      if (end == text.npos) break;
      const std::int32_t value = ParseDecimal(text.substr(pos, end - pos));
      pos = end + 2;
      if (name.empty()) continue;
      std::memset(slot.value, 0, sizeof slot.value);
      std::memcpy(slot.value, &value, sizeof value);
      slot.length = sizeof value;
      slot.type = PARAM_INT;
    } else {
      // Unknown type word: the slot keeps its value under the new name; the rest of the line is
      // skipped so that it cannot swallow the next entry.
      const std::size_t end = text.find("\r\n", pos);
      if (end == text.npos) break;
      pos = end + 2;
      if (name.empty()) continue;
    }
    std::memset(slot.name, 0, sizeof slot.name);
    std::u16string_view(name).copy(slot.name, name.size());
    ++filled;
  }
  return filled;
}

std::string FormatConfigText(std::span<const PARAM_INFO, PARAM_SLOT_COUNT> table) {
  std::string text;
  for (const PARAM_INFO& slot : table) {
    const std::u16string_view name = NameOf(slot);
    if (name.empty()) break;
    const std::string ansiName = AnsiOf(name);
    char line[2 * kAnsiFieldBytes + 32];
    if (slot.type == PARAM_INT) {
      std::int32_t value = 0;
      std::memcpy(&value, slot.value, sizeof value);
      std::snprintf(line, sizeof line, "%s=\t\tint,%d\r\n", ansiName.c_str(), value);
      text += line;
    } else if (slot.type == PARAM_STRING) {
      std::snprintf(line, sizeof line, "%s=\t\tstring,\"", ansiName.c_str());
      text += line;
      std::snprintf(line, sizeof line, "%s\"\r\n", AnsiOf(SlotText(slot)).c_str());
      text += line;
    }
  }
  return text;
}

}  // namespace vemo::core
