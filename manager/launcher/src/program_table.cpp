#include "manager/launcher/program_table.h"

#include <base/strings.h>
#include <base/vpath.h>

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>

namespace vemo::manager {
namespace {

struct NamedProgram {
  int id;
  const wchar_t* path;
};

// The system's own programs, in the home folder (Cinevo in its sub-folder).
constexpr std::array kOwnPrograms{
    NamedProgram{0, L"Manager.exe"},    NamedProgram{1, L"Sonelda.exe"},  NamedProgram{3, L"Tracewin.exe"},
    NamedProgram{6, L"Radio.exe"},      NamedProgram{8, L"Flipora.exe"},  NamedProgram{9, L"Hanbora.exe"},
    NamedProgram{12, L"Telephone.exe"}, NamedProgram{13, L"Confiva.exe"}, NamedProgram{17, L"Player\\Cinevo.exe"},
    NamedProgram{23, L"Jotterel.exe"},  NamedProgram{27, L"Dockel.exe"},  NamedProgram{29, L"Discaro.exe"},
    NamedProgram{35, L"Stelmar.exe"},
};

// File names that stand for an id without being in the built-in table: the other player dock and
// the outside programs as the installed Programs.txt names them.
constexpr std::array kOtherNames{
    NamedProgram{27, L"Vantis"},     NamedProgram{5, L"VideoInput"}, NamedProgram{7, L"Game7"},
    NamedProgram{10, L"Game10"},     NamedProgram{11, L"Game11"},    NamedProgram{16, L"MemoPad"},
    NamedProgram{21, L"BookReader"}, NamedProgram{24, L"Osd"},       NamedProgram{30, L"Cassette"},
    NamedProgram{34, L"Slot34"},     NamedProgram{18, L"CardMap"},   NamedProgram{22, L"MapViewer"},
    NamedProgram{31, L"Emulator"},   NamedProgram{32, L"Game32"},    NamedProgram{19, L"PictureTool"},
    NamedProgram{25, L"Compass"},    NamedProgram{33, L"StoreTool"}, NamedProgram{4, L"Navigator"},
};

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::wstring_view BaseName(std::wstring_view path) {
  const auto slash = path.find_last_of(L"\\/");
  if (slash != std::wstring_view::npos) path.remove_prefix(slash + 1);
  if (path.size() > 4 && EqualsNoCase(path.substr(path.size() - 4), L".exe")) path.remove_suffix(4);
  return path;
}

}  // namespace

CProgramTable::CProgramTable() : entries_(kCount) {
  for (const auto& own : kOwnPrograms) entries_[own.id] = {own.path, 0};
}

int CProgramTable::Apply(std::string_view text) {
  int taken = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    // id, watch, path: the path comes last so that it may hold blanks and commas.
    const auto firstComma = line.find(',');
    if (firstComma == std::string_view::npos) continue;
    const auto secondComma = line.find(',', firstComma + 1);
    if (secondComma == std::string_view::npos) continue;
    const auto id = ParseInt(line.substr(0, firstComma));
    const auto watch = ParseInt(line.substr(firstComma + 1, secondComma - firstComma - 1));
    const std::string_view path = Trim(line.substr(secondComma + 1));
    // Manager is this program, and navigation's path is Navigator.ini's.
    if (!id || *id <= 0 || *id >= kCount || *id == 4) continue;
    if (!watch || (*watch != 0 && *watch != 1) || path.empty()) continue;
    const std::wstring widePath = Utf8ToWide(path);
    if (!IsValidVirtualPath(widePath) && widePath.front() != L'/') continue;
    entries_[*id] = {widePath, *watch};
    ++taken;
  }
  return taken;
}

bool CProgramTable::LoadFile(std::wstring_view homePath) {
  const auto host = ResolveVirtualPath(std::wstring(homePath) + L"\\" + kFileName);
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return false;
  // An installation file of a few lines; anything far larger is not one.
  constexpr std::size_t kMaxBytes = 64 * 1024;
  std::string text(kMaxBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  Apply(text);
  return true;
}

std::optional<ProgramEntry> CProgramTable::Entry(int id) const {
  if (id < 0 || id >= kCount) return std::nullopt;
  return entries_[id];
}

std::wstring CProgramTable::PathOf(int id, std::wstring_view homePath) const {
  const auto entry = Entry(id);
  if (!entry || entry->path.empty()) return {};
  if (entry->path.front() == L'\\' || entry->path.front() == L'/') return entry->path;
  std::wstring path(homePath);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path + entry->path;
}

int CProgramTable::IdOfProgramName(std::wstring_view fileName) {
  const std::wstring_view name = BaseName(fileName);
  if (name.empty()) return -1;
  for (const auto& own : kOwnPrograms) {
    if (EqualsNoCase(BaseName(own.path), name)) return own.id;
  }
  for (const auto& other : kOtherNames) {
    if (EqualsNoCase(other.path, name)) return other.id;
  }
  return -1;
}

}  // namespace vemo::manager
