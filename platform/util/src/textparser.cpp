/*
 * Cuts out the text between two markers and returns the position after the end marker, so that a
 * caller can pass the result to the next call and walk through a string field by field. The char
 * and wchar_t forms share one template.
 */
#include <util/textparser.h>

#include <algorithm>
#include <string_view>

namespace {

template <typename Char>
const Char* ExtractBetween(const Char* text, const Char* begin, const Char* end, Char* out, int max) {
  // Emptied before the search, so a failed one does not leave the previous field in out.
  if (out != nullptr && max > 0) out[0] = Char{};
  if (text == nullptr || end == nullptr) return nullptr;
  const std::basic_string_view<Char> whole(text);
  std::size_t from = 0;
  if (begin != nullptr) {
    const std::basic_string_view<Char> marker(begin);
    const std::size_t at = whole.find(marker);
    if (at == whole.npos) return nullptr;
    from = at + marker.size();
  }
  const std::basic_string_view<Char> endMarker(end);
  const std::size_t to = whole.find(endMarker, from);
  if (to == whole.npos) return nullptr;
  if (out != nullptr && max > 0) {
    // Only the copy is cut: "abcdef" with max 3 gives "ab", yet the returned position still lies
    // after the end marker.
    const std::size_t count = std::min<std::size_t>(to - from, static_cast<std::size_t>(max - 1));
    whole.copy(out, count, from);
    out[count] = Char{};
  }
  return text + to + endMarker.size();
}

}  // namespace

const char* CTextParser::Extract(const char* text, const char* begin, const char* end, char* out, int max) {
  return ExtractBetween(text, begin, end, out, max);
}

const wchar_t* CTextParser::Extract(const wchar_t* text, const wchar_t* begin, const wchar_t* end, wchar_t* out,
                                    int max) {
  return ExtractBetween(text, begin, end, out, max);
}
