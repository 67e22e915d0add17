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
#include <cwchar>
#include <string>
#include <vector>

namespace vemo {

namespace {

class FindObject final : public KernelObject {
 public:
  explicit FindObject(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}
  bool Next(WIN32_FIND_DATAW& data) {
    if (next_ >= entries_.size()) return false;
    data = entries_[next_++];
    return true;
  }

 private:
  std::vector<WIN32_FIND_DATAW> entries_;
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
  struct Found {
    std::wstring name;
    WIN32_FIND_DATAW data;
  };
  std::vector<Found> found;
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
    WIN32_FIND_DATAW item;
    item.dwFileAttributes = vemo::AttributesOf(info);
    vemo::FillTimes(info, &item.ftCreationTime, &item.ftLastAccessTime, &item.ftLastWriteTime);
    const auto size = S_ISDIR(info.st_mode) ? 0ULL : static_cast<ULONGLONG>(info.st_size);
    item.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    item.nFileSizeLow = static_cast<DWORD>(size);
    std::wmemcpy(item.cFileName, name.c_str(), name.size() + 1);
    found.push_back({std::move(name), item});
  }
  closedir(dir);
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    const int order = vemo::CompareNoCase(a.name, b.name);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  std::vector<WIN32_FIND_DATAW> entries;
  entries.reserve(found.size());
  for (auto& item : found) entries.push_back(item.data);
  auto search = std::make_shared<vemo::FindObject>(std::move(entries));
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
