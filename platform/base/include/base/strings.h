// Text conversions: UTF-8, UTF-16 (files and shared memory), UTF-32 (wchar_t inside programs) and
// the "ANSI code page" of 8-bit text files.
//
// The ANSI code page is the number in VEMO_ACP (default 65001, UTF-8); any code page iconv knows
// as CP<n> is accepted (936, 950, 1251, 1252 ...). Invalid or cut input never drops a string:
// undecodable bytes become U+FFFD, characters the target cannot hold become '?' (U+FFFD when
// the target is Unicode).
#pragma once

#include <base/wintypes.h>

#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;
constexpr UINT CP_UTF8 = 65001;

// Accepted for compatibility; conversions always replace what they cannot convert.
constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

// The ANSI code page in effect (VEMO_ACP, else 65001).
UINT GetACP();

// Win32 semantics: srcLength -1 means the source is terminated and the terminator is converted
// too; dstSize 0 asks for the needed size. Returns the number of units written (or needed), 0 on
// failure: bad arguments or code page (ERROR_INVALID_PARAMETER), or a destination that is too
// small (ERROR_INSUFFICIENT_BUFFER; as much as fits has been written, never more than dstSize).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst, int dstSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength, LPSTR dst, int dstSize,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

namespace vemo {

constexpr char32_t kReplacementChar = 0xFFFD;

std::wstring Utf8ToWide(std::string_view utf8);
// True when every byte belongs to a well-formed UTF-8 sequence (empty text included).
bool IsValidUtf8(std::string_view bytes);
std::string WideToUtf8(std::wstring_view text);
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view utf16);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);

// Conversions through a code page (CP_ACP, CP_UTF8 or a numeric code page). An unknown code
// page yields false and leaves `out` empty.
bool DecodeCodePage(UINT codePage, std::string_view bytes, std::wstring& out);
bool EncodeCodePage(UINT codePage, std::wstring_view text, std::string& out);

// The ANSI code page forms used for 8-bit text files.
std::wstring AnsiToWide(std::string_view bytes);
std::string WideToAnsi(std::wstring_view text);

// Case-insensitive comparison of wide text by simple case folding (towlower per character).
int CompareNoCase(std::wstring_view a, std::wstring_view b);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
// Folds text in place as CompareNoCase does: comparing folded texts with plain comparison gives
// CompareNoCase's order.
void FoldCase(std::wstring& text);

// Copies text into out, cut to fit capacity characters with the terminator, and returns the
// characters copied. Writes nothing when out is null or capacity is 0.
int CopyText(std::wstring_view text, wchar_t* out, std::size_t capacity);

}  // namespace vemo
