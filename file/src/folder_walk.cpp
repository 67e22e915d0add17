/*
 * Reads one folder into a flat vector and leaves recursion to the callers. The device-path
 * overload resolves its folder and passes it to the other one, which reads the names from the
 * host, classifies each and sorts last. Both empty the output first, so a failed call leaves no
 * old entries in it.
 */
#include "folder_walk.h"

#include <base/strings.h>
#include <base/vpath.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace vemo::file {

bool ListFolder(const std::wstring& folder, const std::filesystem::path& hostFolder, std::vector<FolderEntry>& out) {
  out.clear();
  DIR* dir = ::opendir(hostFolder.c_str());
  if (dir == nullptr) return false;
  std::wstring prefix = folder;
  if (prefix.empty() || prefix.back() != L'\\') prefix += L'\\';
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view raw(entry->d_name);
    // A backslash would split the name in the device path.
    if (raw.empty() || raw.front() == '.' || raw.find('\\') != std::string_view::npos) continue;
    FolderEntry item;
    item.path = prefix + Utf8ToWide(raw);
    if (item.path.size() > kMaxPathChars) continue;
    item.host = hostFolder / std::string(raw);
    struct stat info {};
    // lstat describes the link itself, so a linked folder never gets the folder flag; it is still
    // listed, with only link set, as is a dangling link.
    if (::lstat(item.host.c_str(), &info) != 0) continue;
    item.link = S_ISLNK(info.st_mode);
    item.folder = S_ISDIR(info.st_mode);
    if (item.link) {
      struct stat target {};
      // A link to a file is copied and sized as that file; a link to a folder is not followed.
      if (::stat(item.host.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        item.file = true;
        item.size = static_cast<std::uint64_t>(target.st_size);
      }
    } else if (S_ISREG(info.st_mode)) {
      item.file = true;
      item.size = static_cast<std::uint64_t>(info.st_size);
    }
    out.push_back(std::move(item));
  }
  ::closedir(dir);
  // Names that differ only in case, or in invalid bytes shown alike, tie on path; the host path
  // then fixes their order.
  std::stable_sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const int order = CompareNoCase(a.path, b.path);
    return order != 0 ? order < 0 : a.host < b.host;
  });
  return true;
}

bool ListFolder(const std::wstring& folder, std::vector<FolderEntry>& out) {
  out.clear();
  const auto host = ResolveAnyPath(folder);
  return host && ListFolder(folder, *host, out);
}

std::wstring LastComponent(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'\\');
  // "a\b.txt" gives "b.txt", and a path ending in a backslash gives an empty string.
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace vemo::file
