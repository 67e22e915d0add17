// Conversion of terminated text between the system's 8-bit ANSI code page and wide characters.
#pragma once

// Both functions treat `max` as the capacity of `out` in characters, terminator included: at most
// max - 1 characters are written, then the terminator. A character is never cut in half: a
// multi-byte ANSI character that does not fit is left out whole. Bytes that are not valid in the
// code page become U+FFFD; wide characters the code page cannot show become '?'.
// Both return the number of characters written without the terminator; 0 for a null argument or a
// max below 1 (nothing is written then).
int AnsiToUnicode(const char* in, wchar_t* out, int max);
int UnicodeToAnsi(const wchar_t* in, char* out, int max);
