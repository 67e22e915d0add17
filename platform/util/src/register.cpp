/*
 * Looks up one string value in a text file made of [key] headers and name=value lines. GetString
 * turns the root handle into its name, joins it with the key and scans the lines in order,
 * remembering only whether the current section is the wanted one. ReadRegistryText loads the file
 * again for each lookup that gets that far, so nothing is cached and an edit shows at the next
 * call.
 */
#include <util/register.h>

#include <base/strings.h>
#include <base/vpath.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr std::wstring_view kRegistryFile = L"\\Windows\\Registry.txt";
// The file is small by nature; anything larger is not a registry of ours.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

std::optional<std::wstring_view> RootName(HKEY root) {
  switch (reinterpret_cast<std::uintptr_t>(root)) {
    case 0x80000000u: return L"HKEY_CLASSES_ROOT";
    case 0x80000001u: return L"HKEY_CURRENT_USER";
    case 0x80000002u: return L"HKEY_LOCAL_MACHINE";
    case 0x80000003u: return L"HKEY_USERS";
    default: return std::nullopt;
  }
}

std::wstring_view Trim(std::wstring_view s) {
  const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<std::wstring> ReadRegistryText() {
  const auto host = vemo::ResolveVirtualPath(kRegistryFile);
  if (!host) return std::nullopt;
  std::ifstream file(*host, std::ios::binary);
  if (!file) return std::nullopt;
  // One byte more than the limit is asked for: a file of exactly 1048576 bytes passes, and a
  // longer one is recognised without being read whole.
  std::string bytes(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
  file.read(bytes.data(), kMaxFileBytes + 1);
  if (file.gcount() > kMaxFileBytes) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return vemo::Utf8ToWide(bytes);
}

}  // namespace

BOOL CRegister::GetString(HKEY root, const wchar_t* key, const wchar_t* value, wchar_t* out) {
  if (key == nullptr || value == nullptr || out == nullptr) return FALSE;
  const auto rootName = RootName(root);
  if (!rootName) return FALSE;
  const auto text = ReadRegistryText();
  if (!text) return FALSE;

  const std::wstring wantedKey = std::wstring(*rootName) + L"\\" + std::wstring(Trim(key));
  bool inKey = false;
  std::wistringstream lines(*text);
  for (std::wstring raw; std::getline(lines, raw);) {
    const std::wstring_view line = Trim(raw);
    if (line.empty() || line.front() == L';' || line.front() == L'#') continue;
    if (line.front() == L'[') {
      // A header without its closing bracket ends the current section and opens none. The test
      // also stops a lone "[" before substr, where size() - 2 would wrap around.
      inKey = line.back() == L']' && vemo::EqualsNoCase(Trim(line.substr(1, line.size() - 2)), wantedKey);
      continue;
    }
    if (!inKey) continue;
    const std::size_t equals = line.find(L'=');
    if (equals == line.npos || !vemo::EqualsNoCase(Trim(line.substr(0, equals)), value)) continue;
    const std::wstring_view found = Trim(line.substr(equals + 1));
    // The first match wins and is cut to leave room for the terminator. Nothing is written to out
    // before this point, so it keeps its content whenever FALSE is returned.
    const std::size_t count = std::min<std::size_t>(found.size(), kMaxValue - 1);
    found.copy(out, count);
    out[count] = L'\0';
    return TRUE;
  }
  return FALSE;
}
