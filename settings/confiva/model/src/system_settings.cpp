/*
 * Looks up languages, formats the serial line and moves the navigator's path in and out of
 * Navigator.ini. Reading resolves the virtual path, takes a bounded number of bytes and leaves it
 * to the parser to decide whether they hold a path. The writer works to the same size limit as the
 * parser.
 */
#include <confiva/system_settings.h>

#include <base/atomic_file.h>
#include <base/file.h>
#include <base/strings.h>
#include <base/vpath.h>

#include <cstdio>
#include <cwctype>
#include <fstream>
#include <iterator>

namespace vemo::confiva {

int LanguagePosition(int language) {
  for (int i = 0; i < static_cast<int>(std::size(kLanguageEntries)); ++i) {
    if (kLanguageEntries[i].language == language) return i;
  }
  return -1;
}

std::wstring SerialLine(const std::array<std::uint8_t, 16>& id) {
  std::uint8_t folded[4];
  // Bytes 01 02 04 08 fold to 0F.
  for (int i = 0; i < 4; ++i) folded[i] = id[4 * i] ^ id[4 * i + 1] ^ id[4 * i + 2] ^ id[4 * i + 3];
  wchar_t line[32];
  std::swprintf(line, std::size(line), L"SN:%02X%02X-%02X%02X\r\n", folded[0], folded[1], folded[2], folded[3]);
  return line;
}

std::optional<std::wstring> ParseNavigatorIni(std::string_view bytes) {
  // The whole size counts, even when a zero byte near the start would leave only a short text.
  if (bytes.size() >= kNavigatorIniLimit) return std::nullopt;
  // Without a zero byte find gives npos, and substr then keeps everything.
  bytes = bytes.substr(0, bytes.find('\0'));
  std::wstring text = AnsiToWide(bytes);
  const auto blank = [](wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  text.erase(0, start);
  if (text.empty()) return std::nullopt;  // an empty path would leave the unit without navigation
  return text;
}

std::optional<std::wstring> ReadNavigatorIni(std::wstring_view path) {
  const auto host = ResolveVirtualPath(path);
  if (!host) return std::nullopt;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  // Exactly the limit: a longer file fills the buffer, and the parser refuses those 260 bytes, so
  // the file's size need not be asked for.
  char buffer[kNavigatorIniLimit];
  in.read(buffer, sizeof buffer);
  bytes.assign(buffer, static_cast<std::size_t>(in.gcount()));
  return ParseNavigatorIni(bytes);
}

bool WriteNavigatorIni(std::wstring_view path, std::wstring_view navigatorPath) {
  // With its zero byte the file must stay under the size the reader accepts.
  constexpr std::size_t kMaxPathBytes = kNavigatorIniLimit - 2;
  std::string bytes = WideToAnsi(navigatorPath);
  if (bytes.size() > kMaxPathBytes) {
    // Cut at a character boundary: whole characters only, as the reader converts them back.
    std::wstring shorter(navigatorPath);
    // One wide character may take several bytes, so the shortened text is converted again after
    // each cut.
    while (!shorter.empty() && bytes.size() > kMaxPathBytes) {
      shorter.pop_back();
      bytes = WideToAnsi(shorter);
    }
  }
  bytes.push_back('\0');
  return SaveVirtualFileAtomically(path, bytes);
}

}  // namespace vemo::confiva
