/*
 * Turns UTF-8 lines of a number, a tab and a text into a lookup from number to wide text, and
 * reduces printf formats to their conversions so that a format can be compared with the arguments
 * meant for it. Load reads the bytes and leaves the rest to Parse, which skips a line it cannot
 * read and goes on. Find then hands out pointers into the finished map.
 */
#include <skins/string_table.h>

#include <base/strings.h>

#include <charconv>
#include <fstream>
#include <iterator>

namespace vemo::skins {
namespace {

std::wstring Unescape(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case L'n': out += L'\n'; break;
      case L'r': out += L'\r'; break;
      case L't': out += L'\t'; break;
      case L'\\': out += L'\\'; break;
      default:  // not an escape: keep both characters
        out += L'\\';
        out += text[i];
    }
  }
  return out;
}

}  // namespace

StringTable StringTable::Parse(std::string_view utf8) {
  // A byte order mark left in place would make the number on the first line unreadable and lose
  // that entry.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  StringTable table;
  while (!utf8.empty()) {
    const auto end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    // The last line may lack its newline; npos + 1 would wrap to 0, remove nothing and loop for
    // ever.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    int id = 0;
    const auto [stop, error] = std::from_chars(line.data(), line.data() + tab, id);
    // The number must fill the whole field: "68 " with a blank before the tab, or a value too
    // large for int, drops the line.
    if (error != std::errc{} || stop != line.data() + tab || id < 0) continue;
    // Escapes are resolved after the split, so an escaped tab is never taken for the separator. A
    // repeated id keeps its last text.
    table.texts_[id] = Unescape(Utf8ToWide(line.substr(tab + 1)));
  }
  return table;
}

std::optional<StringTable> StringTable::Load(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return Parse(bytes);
}

const wchar_t* StringTable::Find(int id) const {
  const auto found = texts_.find(id);
  return found == texts_.end() ? nullptr : found->second.c_str();
}

// "Talking %02d:%02d" gives "dd" and "%ld %s" gives "lds". Flags, width and precision are left out
// because they do not change the argument types.
std::optional<std::string> PrintfConversions(std::wstring_view format) {
  std::string conversions;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') continue;
    if (++i == format.size()) return std::nullopt;
    if (format[i] == L'%') continue;
    while (i < format.size() && std::wstring_view(L"-+ #0").find(format[i]) != std::wstring_view::npos) ++i;
    while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') ++i;
    if (i < format.size() && format[i] == L'.') {
      ++i;
      while (i < format.size() && format[i] >= L'0' && format[i] <= L'9') ++i;
    }
    std::string spec;
    while (i < format.size() && std::wstring_view(L"hlLjzt").find(format[i]) != std::wstring_view::npos) {
      spec += static_cast<char>(format[i]);
      ++i;
    }
    if (i == format.size() || spec.size() > 2) return std::nullopt;
    const wchar_t letter = format[i];
    // This also refuses %n, and a * for the width or precision, which would take an argument of
    // its own.
    if (std::wstring_view(L"diouxXcsfFeEgGaA").find(letter) == std::wstring_view::npos) return std::nullopt;
    conversions += spec;
    conversions += static_cast<char>(letter);
  }
  return conversions;
}

}  // namespace vemo::skins
