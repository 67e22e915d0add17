#include <util/convert.h>

#include <base/strings.h>

#include <string>
#include <string_view>

int AnsiToUnicode(const char* in, wchar_t* out, int max) {
  if (in == nullptr || out == nullptr || max < 1) return 0;
  // Wide characters are whole code points here, so cutting the converted text never splits one.
  const std::wstring wide = vemo::AnsiToWide(std::string_view(in));
  const std::size_t count = std::min<std::size_t>(wide.size(), static_cast<std::size_t>(max - 1));
  wide.copy(out, count);
  out[count] = L'\0';
  return static_cast<int>(count);
}

int UnicodeToAnsi(const wchar_t* in, char* out, int max) {
  if (in == nullptr || out == nullptr || max < 1) return 0;
  // One character at a time, so that a multi-byte character that no longer fits is left out whole
  // instead of being cut; every code page the system uses is stateless, so this is exact.
  int written = 0;
  for (const wchar_t* p = in; *p != L'\0'; ++p) {
    const std::string bytes = vemo::WideToAnsi(std::wstring_view(p, 1));
    if (written + static_cast<int>(bytes.size()) > max - 1) break;
    bytes.copy(out + written, bytes.size());
    written += static_cast<int>(bytes.size());
  }
  out[written] = '\0';
  return written;
}
