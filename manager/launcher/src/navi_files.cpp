/*
 * Reads and changes the navigation program's settings in memory; opening and saving the files is
 * left to the caller. ParseNavigatorIni gives the program's path, SysTxtPathOf finds the sys.txt
 * beside it, and PatchSysTxt puts the disk number into that file's bytes.
 */
#include "manager/launcher/navi_files.h"

#include <base/strings.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace vemo::manager {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::u16string_view kDiskKey = u"sdcard_dsk_num";

std::optional<long long> ParseNumber(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  // Eighteen digits fit in a long long, so the sum below cannot overflow. A sign is no digit: "-1"
  // gives nullopt.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

std::wstring ParseNavigatorIni(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), kNavigatorIniMaxBytes));
  // Text behind the first zero byte is ignored. Without one, find returns npos and substr keeps
  // everything.
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return AnsiToWide(text);
}

// nullopt means there is nothing to write: the text is not as expected, or the number is already
// there.
std::optional<std::vector<std::uint8_t>> PatchSysTxt(std::span<const std::uint8_t> bytes, int diskNumber) {
  if (bytes.size() < 3 || diskNumber < 0) return std::nullopt;
  // The text behind the byte-order mark, whole UTF-16 units only.
  std::u16string text((bytes.size() - 2) / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Low byte first: 41 00 becomes "A".
    text[i] = static_cast<char16_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
  }
  const auto key = text.find(kDiskKey);
  if (key == std::u16string::npos) return std::nullopt;
  const auto equals = text.find(u'=', key + kDiskKey.size());
  if (equals == std::u16string::npos) return std::nullopt;
  // A last line without a line end is not patched.
  const auto lineEnd = text.find(u"\r\n", equals + 1);
  if (lineEnd == std::u16string::npos) return std::nullopt;
  const std::size_t valueStart = equals + 1;
  const std::size_t valueLength = lineEnd - valueStart;
  // A value that is not a number is not equal to the disk number, so it is replaced.
  if (const auto current = ParseNumber(std::u16string_view(text).substr(valueStart, valueLength));
      current && *current == diskNumber) {
    return std::nullopt;
  }
  const std::string digits = std::to_string(diskNumber);
  std::u16string value(digits.begin(), digits.end());
  // The field counts from the "=" on, one place more than the old value: "2" becomes "1 ". The line
  // end stays where it belongs.
  if (value.size() < valueLength + 1) value.resize(valueLength + 1, u' ');
  // The text grows by at least one unit: "2" becomes "12" without padding, and "10" becomes "3  ".
  text.replace(valueStart, valueLength, value);

  std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + 2);
  out.reserve(2 + text.size() * 2 + 1);
  for (const char16_t c : text) {
    out.push_back(static_cast<std::uint8_t>(c & 0xFF));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  // A stray odd byte at the end stays where it was.
  if ((bytes.size() - 2) % 2 != 0) out.push_back(bytes.back());
  return out;
}

std::wstring SysTxtPathOf(const std::wstring& programPath) {
  const auto slash = programPath.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  // Keeps the separator of the path: \iNAND\Wayline\Wayline.exe gives \iNAND\Wayline\sys.txt. A
  // bare file name gives an empty path, and no patch is made.
  return programPath.substr(0, slash) + (programPath[slash] == L'/' ? L"/sys.txt" : L"\\sys.txt");
}

}  // namespace vemo::manager
