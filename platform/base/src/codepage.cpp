// The ANSI code page and the Win32-style MultiByteToWideChar / WideCharToMultiByte.
#include <base/error.h>
#include <base/strings.h>

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>

namespace vemo {

namespace {

// The iconv name of a code page, or empty for one we do not know how to name.
std::string IconvName(UINT codePage) {
  if (codePage >= 28591 && codePage <= 28599) return "ISO-8859-" + std::to_string(codePage - 28590);
  if (codePage == 20127) return "ASCII";
  if (codePage == 0 || codePage > 65535) return {};
  return "CP" + std::to_string(codePage);
}

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

bool CodePageUsable(UINT codePage) {
  if (codePage == CP_UTF8) return true;
  const auto name = IconvName(codePage);
  return !name.empty() && Iconv("UTF-32LE", name).ok();
}

// Resolves CP_ACP/CP_OEMCP to the configured page; 0 for an unknown page.
UINT EffectiveCodePage(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP) return GetACP();
  return CodePageUsable(codePage) ? codePage : 0;
}

// The converter from a code page to UTF-32, kept per thread for the page last asked: lists of
// tags convert thousands of short texts in one page, and opening a converter costs more than
// converting a title. Null for a page iconv does not know.
iconv_t DecoderFor(UINT codePage) {
  thread_local UINT page = 0;
  thread_local std::unique_ptr<Iconv> converter;
  if (page != codePage || !converter) {
    const auto name = IconvName(codePage);
    converter = name.empty() ? nullptr : std::make_unique<Iconv>("UTF-32LE", name);
    page = codePage;
  }
  if (!converter || !converter->ok()) return nullptr;
  // A stateful page may have been left shifted by the text before.
  iconv(converter->get(), nullptr, nullptr, nullptr, nullptr);
  return converter->get();
}

void AppendUtf32(const char* begin, const char* end, std::wstring& out) {
  for (const char* p = begin; p + 4 <= end; p += 4) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    out.push_back(static_cast<wchar_t>(u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<char32_t>(u[3]) << 24)));
  }
}

// Hands out what the converter still holds. The decoders of pages with combining marks (1255,
// 1258) keep the last letter back until they know no mark follows to join it.
void FlushDecoder(iconv_t cd, std::wstring& out) {
  char buffer[64];
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  AppendUtf32(buffer, outPtr, out);
}

}  // namespace

bool DecodeCodePage(UINT codePage, std::string_view bytes, std::wstring& out) {
  out.clear();
  if (codePage == CP_ACP || codePage == CP_OEMCP) codePage = GetACP();
  if (codePage == CP_UTF8) {
    out = Utf8ToWide(bytes);
    return true;
  }
  iconv_t cd = DecoderFor(codePage);
  if (cd == nullptr) return false;
  out.reserve(bytes.size());
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
    AppendUtf32(buffer, outPtr, out);
    if (error == EILSEQ || error == EINVAL) {
      // A letter held back comes before the mark that stands for the bad bytes.
      FlushDecoder(cd, out);
      out.push_back(static_cast<wchar_t>(kReplacementChar));
      if (error == EINVAL) return true;  // cut sequence at the end
      ++in;
      --inLeft;
    } else if (error != 0 && error != E2BIG) {
      break;
    }
  }
  FlushDecoder(cd, out);
  return true;
}

namespace {

bool EncodeCodePageCounting(UINT codePage, std::wstring_view text, std::string& out, bool& usedDefault,
                            char defaultChar) {
  out.clear();
  usedDefault = false;
  codePage = EffectiveCodePage(codePage);
  if (codePage == 0) return false;
  if (codePage == CP_UTF8) {
    out = WideToUtf8(text);
    return true;
  }
  Iconv cd(IconvName(codePage), "UTF-32LE");
  if (!cd.ok()) return false;
  std::string wide;
  wide.reserve(text.size() * 4);
  for (const wchar_t c : text) {
    const auto v = static_cast<char32_t>(c);
    for (int k = 0; k < 4; ++k) wide.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  }
  char* in = wide.data();
  std::size_t inLeft = wide.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
    const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
    out.append(buffer, outPtr);
    if (error == EILSEQ || error == EINVAL) {  // a character the page cannot hold
      out.push_back(defaultChar);
      usedDefault = true;
      const std::size_t skip = inLeft < 4 ? inLeft : 4;
      in += skip;
      inLeft -= skip;
    } else if (error != 0 && error != E2BIG) {
      break;
    }
  }
  // Flush any shift state (stateful pages).
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, outPtr);
  return true;
}

}  // namespace

bool EncodeCodePage(UINT codePage, std::wstring_view text, std::string& out) {
  bool usedDefault = false;
  return EncodeCodePageCounting(codePage, text, out, usedDefault, '?');
}

std::wstring AnsiToWide(std::string_view bytes) {
  std::wstring out;
  DecodeCodePage(CP_ACP, bytes, out);
  return out;
}

std::string WideToAnsi(std::wstring_view text) {
  std::string out;
  EncodeCodePage(CP_ACP, text, out);
  return out;
}

namespace {

locale_t CaseLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

wchar_t Fold(wchar_t c) {
  // The locale folds ASCII as plain ASCII does; most names are ASCII, and the call is dear.
  if (c < 0x80) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  const locale_t locale = CaseLocale();
  if (locale) return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), locale));
  return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

}  // namespace

int CompareNoCase(std::wstring_view a, std::wstring_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const wchar_t x = Fold(a[i]);
    const wchar_t y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) { return a.size() == b.size() && CompareNoCase(a, b) == 0; }

void FoldCase(std::wstring& text) {
  for (wchar_t& c : text) c = Fold(c);
}

int CopyText(std::wstring_view text, wchar_t* out, std::size_t capacity) {
  if (!out || capacity == 0) return 0;
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::wmemcpy(out, text.data(), n);
  out[n] = L'\0';
  return static_cast<int>(n);
}

}  // namespace vemo

UINT GetACP() {
  // Re-read on every call: tests and tools change VEMO_ACP while running. An unusable value
  // falls back to UTF-8 rather than losing text.
  const char* value = std::getenv("VEMO_ACP");
  if (value == nullptr || *value == '\0') return CP_UTF8;
  thread_local std::string cachedValue;
  thread_local UINT cachedPage = CP_UTF8;
  if (cachedValue != value) {
    char* end = nullptr;
    const unsigned long page = std::strtoul(value, &end, 10);
    cachedPage = (*end == '\0' && page > 1 && page <= 65535 && vemo::CodePageUsable(static_cast<UINT>(page)))
                     ? static_cast<UINT>(page)
                     : CP_UTF8;
    cachedValue = value;
  }
  return cachedPage;
}

namespace {

// Copies a converted result into a caller's buffer with the Win32 size protocol.
template <typename Char>
int DeliverResult(const std::basic_string<Char>& result, Char* dst, int dstSize) {
  const auto needed = static_cast<int>(result.size());
  if (dstSize == 0) return needed;
  if (needed > dstSize) {
    std::memcpy(dst, result.data(), static_cast<std::size_t>(dstSize) * sizeof(Char));
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dst, result.data(), result.size() * sizeof(Char));
  return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcLength, LPWSTR dst, int dstSize) {
  if (src == nullptr || srcLength == 0 || srcLength < -1 || dstSize < 0 || (dstSize > 0 && dst == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t length = srcLength == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srcLength);
  std::wstring result;
  if (!vemo::DecodeCodePage(codePage, std::string_view(src, length), result)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return DeliverResult(result, dst, dstSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcLength, LPSTR dst, int dstSize, LPCSTR defaultChar,
                        BOOL* usedDefaultChar) {
  if (src == nullptr || srcLength == 0 || srcLength < -1 || dstSize < 0 || (dstSize > 0 && dst == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::size_t length = srcLength == -1 ? std::wcslen(src) + 1 : static_cast<std::size_t>(srcLength);
  std::string result;
  bool usedDefault = false;
  const char replacement = (defaultChar && *defaultChar) ? *defaultChar : '?';
  if (!vemo::EncodeCodePageCounting(codePage, std::wstring_view(src, length), result, usedDefault, replacement)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  return DeliverResult(result, dst, dstSize);
}
