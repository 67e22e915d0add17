/*
 * Holds the log's trimming rule and its saving, with no window involved. SaveTraceLog turns the
 * text into bytes once, then tries each disk folder and at last the home folder, returning at the
 * first write that succeeds. Disk saves get a name from the clock, while the home file has a fixed
 * name.
 */
#include <tracewin/trace_log.h>

#include <base/atomic_file.h>
#include <base/strings.h>
#include <base/vpath.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vemo::tracewin {

namespace {

// A disk is there when its entry is a folder; a missing one is not created by saving into it.
bool FolderExists(std::wstring_view virtualPath) {
  const auto host = ResolveVirtualPath(virtualPath);
  // With an error_code, is_directory reports a failed lookup as false instead of throwing.
  std::error_code error;
  return host && std::filesystem::is_directory(*host, error);
}

std::string Utf16LeBytes(std::wstring_view text) {
  const std::u16string units = WideToUtf16(text);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    // Low byte first whatever the host's byte order: 0x4E2D becomes 2D 4E.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

}  // namespace

std::size_t CharsToDropBeforeAppend(std::size_t length) { return length > kLogTrimAbove ? kLogDropChars : 0; }

void AppendTrace(std::wstring& log, std::wstring_view text) {
  log.erase(0, CharsToDropBeforeAppend(log.size()));
  log.append(text);
}

std::wstring TracewinFileName(const SYSTEMTIME& now) {
  wchar_t name[64];
  std::swprintf(name, sizeof name / sizeof name[0], L"Tracewin_%d-%d(%02d%02d%02d).txt", now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return name;
}

std::optional<std::wstring> SaveTraceLog(std::wstring_view log, const SYSTEMTIME& now, std::wstring_view homePath) {
  const std::string bytes = Utf16LeBytes(log);
  const std::wstring name = TracewinFileName(now);
  for (const wchar_t* disk : {L"\\USB Disk", L"\\Storage Card"}) {
    if (!FolderExists(disk)) continue;
    const std::wstring path = std::wstring(disk) + L"\\" + name;
    // A disk that is there but refuses the write is passed over, and the next place is tried.
    if (SaveVirtualFileAtomically(path, bytes)) return path;
  }
  std::wstring path(homePath);
  // Adds the separator only where it is lacking, so "\Vemo" and "\Vemo\" give the same path.
  if (path.empty() || path.back() != L'\\') path += L'\\';
  path += L"Tracewin.txt";
  if (SaveVirtualFileAtomically(path, bytes)) return path;
  return std::nullopt;
}

}  // namespace vemo::tracewin
