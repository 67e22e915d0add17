// FindFirstFile / FindNextFile: a folder's entries matching a pattern, sorted without regard to
// case. The whole folder is read at the first call, so the order never depends on the host.
#include <base/file.h>

#include "file_info.h"

#include <base/error.h>
#include <base/strings.h>
#include <base/vpath.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace vemo {

namespace {

// What a listed entry needs besides its name; the record handed out (over 1 KB, mostly the name
// field) is made only when asked for.
struct FoundEntry {
  std::wstring name;
  DWORD attributes = 0;
  FILETIME created{}, accessed{}, written{};
  ULONGLONG size = 0;
};

class FindObject final : public KernelObject {
 public:
  FindObject(std::vector<FoundEntry> entries, std::vector<std::uint32_t> order)
      : entries_(std::move(entries)), order_(std::move(order)) {}
  bool Next(WIN32_FIND_DATAW& data) {
    if (next_ >= order_.size()) return false;
    const FoundEntry& entry = entries_[order_[next_++]];
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = entry.attributes;
    data.ftCreationTime = entry.created;
    data.ftLastAccessTime = entry.accessed;
    data.ftLastWriteTime = entry.written;
    data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(entry.size);
    std::wmemcpy(data.cFileName, entry.name.c_str(), entry.name.size() + 1);
    return true;
  }

 private:
  std::vector<FoundEntry> entries_;
  std::vector<std::uint32_t> order_;
  std::size_t next_ = 0;
};

bool CharEqualNoCase(wchar_t a, wchar_t b) {
  return a == b || EqualsNoCase(std::wstring_view(&a, 1), std::wstring_view(&b, 1));
}

bool MatchPlain(std::wstring_view pattern, std::wstring_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::wstring_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || (pattern[p] != L'*' && CharEqualNoCase(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::wstring_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::wstring_view pattern, std::wstring_view name) {
  if (MatchPlain(pattern, name)) return true;
  // As on the device, a trailing ".*" also matches names without an extension ("*.*", "abc.*").
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == L".*" &&
         MatchPlain(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace vemo

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
  if (pattern == nullptr || data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::wstring_view full(pattern);
  const bool hostPath = !full.empty() && full.front() == L'/';
  const auto cut = full.find_last_of(hostPath ? L'/' : L'\\');
  const std::wstring folderPart(cut == std::wstring_view::npos ? std::wstring_view(L"\\") : full.substr(0, cut + 1));
  const std::wstring_view namePattern = cut == std::wstring_view::npos ? full : full.substr(cut + 1);
  if (namePattern.empty() || namePattern.find(L'/') != std::wstring_view::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  const auto folder = vemo::ResolveAnyPath(folderPart);
  if (!folder) return INVALID_HANDLE_VALUE;

  DIR* dir = opendir(folder->c_str());
  if (dir == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : vemo::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  std::vector<vemo::FoundEntry> entries;
  // Each name folded once, so that the sort compares plain strings.
  struct Key {
    std::wstring folded;
    std::uint32_t index;
  };
  std::vector<Key> keys;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view hostName(entry->d_name);
    if (hostName == "." || hostName == "..") continue;
    // A name with a backslash cannot be named by a virtual path; a save in progress (or one cut
    // short by a crash) is not a file of the system.
    if (hostName.find('\\') != std::string_view::npos) continue;
    if (hostName.front() == '.' && hostName.find(".vemo-tmp-") != std::string_view::npos) continue;
    std::wstring name = vemo::Utf8ToWide(hostName);
    if (name.size() >= static_cast<std::size_t>(MAX_PATH) || !vemo::WildcardMatch(namePattern, name)) continue;
    struct stat info {};
    // Entries are followed, so a link to a mounted disk counts as a folder; a dangling link is skipped.
    if (fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) continue;
    vemo::FoundEntry& item = entries.emplace_back();
    item.attributes = vemo::AttributesOf(info);
    vemo::FillTimes(info, &item.created, &item.accessed, &item.written);
    item.size = S_ISDIR(info.st_mode) ? 0ULL : static_cast<ULONGLONG>(info.st_size);
    item.name = name;
    vemo::FoldCase(name);
    keys.push_back({std::move(name), static_cast<std::uint32_t>(keys.size())});
  }
  closedir(dir);
  if (entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The order of CompareNoCase, with names equal but for case in plain order.
  std::sort(keys.begin(), keys.end(), [&entries](const Key& a, const Key& b) {
    const int order = a.folded.compare(b.folded);
    return order != 0 ? order < 0 : entries[a.index].name < entries[b.index].name;
  });
  std::vector<std::uint32_t> order;
  order.reserve(keys.size());
  for (const Key& key : keys) order.push_back(key.index);
  keys = {};
  auto search = std::make_shared<vemo::FindObject>(std::move(entries), std::move(order));
  search->Next(*data);
  SetLastError(ERROR_SUCCESS);
  return vemo::RegisterHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* data) {
  const auto object = vemo::LookupHandleAs<vemo::FindObject>(search);
  if (!object || data == nullptr) return FALSE;
  if (!object->Next(*data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE search) {
  if (!vemo::LookupHandleAs<vemo::FindObject>(search)) return FALSE;
  return CloseHandle(search);
}
