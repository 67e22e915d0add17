// Extraction of the text between two markers.
#pragma once

class CTextParser {
 public:
  // Finds `begin` in `text` (a null `begin` means the start of `text`), then the first `end` after
  // it, and copies what lies between into `out`. `max` is the capacity of `out` in characters,
  // terminator included, so at most max - 1 characters are copied; the rest of a longer text is
  // skipped, not an error. A null `out` or a max below 1 copies nothing.
  // Returns the position just behind `end`, or null when `text` or `end` is null or a marker is
  // not found (then `out`, when it has room, holds an empty text).
  static const char* Extract(const char* text, const char* begin, const char* end, char* out, int max);
  static const wchar_t* Extract(const wchar_t* text, const wchar_t* begin, const wchar_t* end, wchar_t* out, int max);
};
