// Character-set helpers: UTF-8 decoding of peer text and the Latin initials of Chinese ideographs.
#pragma once

class CCharsetUtil {
 public:
  // Decodes `length` bytes of UTF-8 into terminated wide text in `out`, which must hold
  // length + 1 characters (one byte never yields more than one character). A malformed sequence
  // (stray continuation byte, cut or over-long form, surrogate, value above U+10FFFF) becomes one
  // U+FFFD for each maximal invalid part, as Unicode recommends. Returns `out`; null when `out` is
  // null. A null `bytes` or a length below 1 gives an empty text.
  static wchar_t* DecodeFromUTF8(const unsigned char* bytes, int length, wchar_t* out);

  // The upper-case Latin letter that an ideograph U+4E00..U+9FFF is listed under by its pinyin
  // reading ('A'..'Z'), for the ideographs of the common-use level of the GB2312 set. Every other
  // character, and an ideograph outside that level, is returned unchanged.
  static wchar_t ChineseUnicodeToAscii(wchar_t c);
};
