// UTF-8, UTF-16 and UTF-32 conversions. Malformed input becomes U+FFFD, one replacement per
// maximal ill-formed subsequence, so that text around a bad byte always survives.
#include <base/strings.h>

namespace vemo {

namespace {

// Surrogates D800 to DFFF and values above 10FFFF are no characters; both encoders below replace
// them before writing.
bool IsScalar(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

// Decodes one UTF-8 sequence at `i`, advancing `i`; returns U+FFFD for an ill-formed one.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i++);
  if (b0 < 0x80) return b0;
  int continuation = 0;
  // The range allowed for the next continuation byte. Some lead bytes narrow it for the first one,
  // which refuses overlong forms, surrogates and values above U+10FFFF before any bits are
  // combined.
  unsigned char low = 0x80, high = 0xBF;
  char32_t c = 0;
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    continuation = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    continuation = 2;
    c = b0 & 0x0F;
    // E0 followed by 80 to 9F would encode a value below U+0800, which has a shorter form.
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    continuation = 3;
    c = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    // F4 90 would already be 0x110000, past the last code point.
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return kReplacementChar;
  }
  for (int k = 0; k < continuation; ++k) {
    if (i >= s.size()) return kReplacementChar;
    const unsigned char b = byte(i);
    if (b < low || b > high) return kReplacementChar;  // the offending byte starts the next unit
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    c = (c << 6) | (b & 0x3F);
    ++i;
    // Only the first continuation byte has a narrowed range; later ones take the full 80 to BF.
    low = 0x80;
    high = 0xBF;
  }
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (!IsScalar(c)) c = kReplacementChar;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (!IsScalar(c)) c = kReplacementChar;
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give
    // DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
  }
}

// Needs `i` inside the text and advances it by one or two units, so the callers' loops end.
char32_t DecodeUtf16(std::u16string_view s, std::size_t& i) {
  const char16_t u = s[i++];
  if (u < 0xD800 || u > 0xDFFF) return u;
  if (u >= 0xDC00 || i >= s.size()) return kReplacementChar;  // lone low or cut high surrogate
  const char16_t v = s[i];
  // The unit after an unpaired high surrogate is not consumed; the next call decodes it on its
  // own.
  if (v < 0xDC00 || v > 0xDFFF) return kReplacementChar;
  ++i;
  return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (v - 0xDC00);
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  std::wstring out;
  // Each decoded character consumes at least one byte, so the byte count is enough room.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(static_cast<wchar_t>(DecodeUtf8(utf8, i)));
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t start = i;
    // U+FFFD can also be present in valid text, so the result alone does not prove an error. Only
    // the three bytes that encode it are accepted; a lone FF decodes to the same value but is
    // refused.
    if (DecodeUtf8(bytes, i) == kReplacementChar && bytes.substr(start, i - start) != kEncodedReplacement) return false;
  }
  return true;
}

std::string WideToUtf8(std::wstring_view text) {
  // Paths and names are mostly ASCII: that run is copied without the per-character append.
  std::size_t ascii = 0;
  while (ascii < text.size() && static_cast<char32_t>(text[ascii]) < 0x80) ++ascii;
  std::string out(ascii, '\0');
  for (std::size_t i = 0; i < ascii; ++i) out[i] = static_cast<char>(text[i]);
  if (ascii == text.size()) return out;
  // A starting size only: a character beyond ASCII takes two to four bytes, and the string grows
  // when needed.
  out.reserve(text.size() + 8);
  for (const wchar_t c : text.substr(ascii)) AppendUtf8(out, static_cast<char32_t>(c));
  return out;
}

std::u16string WideToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const wchar_t c : text) AppendUtf16(out, static_cast<char32_t>(c));
  return out;
}

std::wstring Utf16ToWide(std::u16string_view utf16) {
  std::wstring out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size();) out.push_back(static_cast<wchar_t>(DecodeUtf16(utf16, i)));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size();) AppendUtf8(out, DecodeUtf16(utf16, i));
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes: a four-byte sequence becomes two units,
  // and a malformed byte one.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
  return out;
}

}  // namespace vemo
