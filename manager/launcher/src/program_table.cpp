/*
 * Keeps a path and a watch flag for each program id and turns an id into the full path to start.
 * The constructor fills in the built-in programs, then LoadFile reads an installation file and
 * Apply overwrites single entries from its lines. PathOf joins a relative entry to the home folder
 * only when asked, so the table itself does not depend on that folder. Ids that neither step names
 * keep an empty path.
 */
#include "manager/launcher/program_table.h"

#include <core/app_programs.h>

#include <base/strings.h>
#include <base/vpath.h>

#include <charconv>
#include <fstream>

namespace vemo::manager {
namespace {

// The system's own programs live in the home folder, Cinevo in a sub-folder of its own.
std::wstring OwnProgramPath(const APP_PROGRAM& program) {
  const std::wstring file = std::wstring(program.name) + L".exe";
  return program.id == APP_ID_VIDEO_PLAYER ? L"Player\\" + file : file;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars stops at the first character that is no digit, so end must reach the end of the text:
// "12x", an empty field and a number too large for int all give nullopt.
std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

CProgramTable::CProgramTable() : entries_(kCount) {
  for (const APP_PROGRAM& own : APP_OWN_PROGRAMS) entries_[own.id] = {OwnProgramPath(own), 0};
}

int CProgramTable::Apply(std::string_view text) {
  int taken = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and the last line would be read again
    // forever.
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
    // A later line for the same id replaces the earlier one, and both count in taken.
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
  // A file shorter than the buffer makes read() set the fail state, so the length comes from
  // gcount() and not from the stream's state.
  text.resize(static_cast<std::size_t>(in.gcount()));
  Apply(text);
  return true;
}

std::optional<ProgramEntry> CProgramTable::Entry(int id) const {
  if (id < 0 || id >= kCount) return std::nullopt;
  return entries_[id];
}

// Home "\Vemo" and entry "Player\A.exe" give "\Vemo\Player\A.exe"; a home that already ends in a
// backslash gets no second one.
std::wstring CProgramTable::PathOf(int id, std::wstring_view homePath) const {
  const auto entry = Entry(id);
  if (!entry || entry->path.empty()) return {};
  if (entry->path.front() == L'\\' || entry->path.front() == L'/') return entry->path;
  std::wstring path(homePath);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  return path + entry->path;
}

}  // namespace vemo::manager
